/*
 * Turns the bytes of a connection, in whatever portions they arrive, into requests, without doing
 * any I/O itself. feed() appends to pending_ and advance() moves state_ from IDLE through HEAD and
 * BODY to COMPLETE, as far as the bytes allow; parseHead() settles whether readBody() or
 * readChunks() collects the body. A refusal goes through fail(), which records the status and
 * makes feed() ignore further input. take() hands out a complete request and must be called before
 * the next one can be parsed; until then later bytes wait in pending_.
 */
#include "http/RequestReader.h"

#include <charconv>

#include "http/HttpText.h"

namespace server::http {

namespace {

// Bounds a chunk-size line, extensions included, so that a line without an end cannot make
// pending_ grow on and on.
constexpr std::size_t LONGEST_CHUNK_LINE = 1024;

// Blanks, colons, control characters and bytes above 0x7F are not token characters. In parseHead()
// this also refuses a header line that begins with a blank.
bool isToken(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        bool letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
        if (!letter && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The next line of text (without its CR LF or LF) and where the one after begins.
bool nextLine(std::string_view text, std::size_t& at, std::string_view& line) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) {
        return false;
    }
    line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    at = end + 1;
    return true;
}

}  // namespace

RequestReader::State RequestReader::feed(std::string_view bytes) {
    if (state_ == State::FAILED) {
        return state_;
    }
    pending_.append(bytes);
    return advance();
}

// Emptying pending_ invalidates the views that parseHead() and readChunks() hold into it, so
// callers must return at once after this. request_ keeps what was parsed before the failure.
RequestReader::State RequestReader::fail(int status) {
    state_ = State::FAILED;
    failure_ = status;
    pending_.clear();
    pending_.shrink_to_fit();
    return state_;
}

// All per-request fields are reset before advance() runs, because pending_ may already hold the
// next request. After the call state_ can therefore be past IDLE, even COMPLETE or FAILED, without
// another feed().
Request RequestReader::take() {
    Request taken = std::move(request_);
    request_ = Request();
    state_ = State::IDLE;
    chunked_ = false;
    expectsContinue_ = false;
    contentLength_ = 0;
    chunk_ = Chunk::SIZE;
    chunkLeft_ = 0;
    trailerBytes_ = 0;
    scanned_ = 0;
    advance();
    return taken;
}

RequestReader::State RequestReader::advance() {
    if (state_ == State::IDLE) {
        // Blank lines before a request line are allowed and skipped.
        std::size_t skip = pending_.find_first_not_of("\r\n");
        pending_.erase(0, skip == std::string::npos ? pending_.size() : skip);
        if (pending_.empty()) {
            return state_;
        }
        state_ = State::HEAD;
    }
    if (state_ == State::HEAD) {
        std::size_t end = std::string::npos;
        // Resumes near the end of what was searched before, instead of at the start. With 20 bytes
        // ending in CR LF CR, scanned_ is 18 and the search restarts at 17; it finds the LF at 18
        // again, and once the last LF arrives at 20 the head ends at 21.
        std::size_t from = scanned_ > 0 ? scanned_ - 1 : 0;
        for (std::size_t at = pending_.find('\n', from); at != std::string::npos; at = pending_.find('\n', at + 1)) {
            if (at + 1 < pending_.size() && pending_[at + 1] == '\n') {
                end = at + 2;
                break;
            }
            if (at + 2 < pending_.size() && pending_[at + 1] == '\r' && pending_[at + 2] == '\n') {
                end = at + 3;
                break;
            }
        }
        if (end == std::string::npos) {
            // Without an end in sight the head is refused as soon as it outgrows the limit. The
            // check on end below covers a head that arrives complete but too long.
            if (pending_.size() > limits_.largestHead) {
                return fail(431);
            }
            scanned_ = pending_.size() > 2 ? pending_.size() - 2 : 0;
            return state_;
        }
        if (end > limits_.largestHead) {
            return fail(431);
        }
        if (!parseHead(std::string_view(pending_).substr(0, end))) {
            return state_;
        }
        pending_.erase(0, end);
        // A declared length is refused before the body is read. A chunked body has contentLength_
        // 0 here and is measured chunk by chunk in readChunks().
        if (contentLength_ > limits_.largestBody) {
            return fail(413);
        }
        state_ = State::BODY;
    }
    if (state_ == State::BODY) {
        return chunked_ ? readChunks() : readBody();
    }
    return state_;
}

// Fills request_ and the framing fields from a complete head. On false, fail() has already set the
// state and status, and head no longer points at valid text.
bool RequestReader::parseHead(std::string_view head) {
    std::size_t at = 0;
    std::string_view line;
    nextLine(head, at, line);
    std::size_t first = line.find(' ');
    std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    // Exactly two blanks are accepted. In "GET /a HTTP/1.1" they stand at 3 and 6, giving the
    // method from 0, the target from 4 and the version from 7.
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
        fail(400);
        return false;
    }
    std::string_view method = line.substr(0, first);
    std::string_view target = line.substr(first + 1, second - first - 1);
    std::string_view version = line.substr(second + 1);
    if (!isToken(method) || target.empty() || target.front() != '/') {
        fail(400);
        return false;
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        fail(version.substr(0, 5) == "HTTP/" ? 505 : 400);
        return false;
    }
    for (char c : target) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            fail(400);
            return false;
        }
    }
    request_.method = std::string(method);
    request_.target = std::string(target);
    std::size_t question = target.find('?');
    // The target is cut at the first '?' before decoding, so an escaped "%3F" stays part of the
    // path. A '+' in the path stays a plus.
    request_.path = HttpText::decodePercent(target.substr(0, question), false);
    if (question != std::string_view::npos) {
        HttpText::parseQuery(target.substr(question + 1), request_.query);
    }

    std::optional<std::size_t> length;
    bool anyEncoding = false;
    while (nextLine(head, at, line) && !line.empty()) {
        std::size_t colon = line.find(':');
        // A line folded onto the previous one, or a name with blanks, is not accepted: they are
        // what requests smuggled past a proxy are made of.
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) {
            fail(400);
            return false;
        }
        std::string_view name = line.substr(0, colon);
        std::string_view value = trimmed(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Content-Length")) {
            std::size_t parsed = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
            // Repeated lengths are accepted if they agree and refused if they differ, since the
            // end of the body would be ambiguous. Eighteen digits cannot overflow parsed where
            // size_t has 64 bits.
            if (value.empty() || value.size() > 18 || error != std::errc() || end != value.data() + value.size() ||
                (length && *length != parsed)) {
                fail(400);
                return false;
            }
            length = parsed;
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            // An encoding other than chunked gives 501, a second Transfer-Encoding header 400.
            if (anyEncoding || !equalsIgnoringCase(value, "chunked")) {
                fail(anyEncoding ? 400 : 501);
                return false;
            }
            anyEncoding = true;
        } else if (equalsIgnoringCase(name, "Expect")) {
            if (!equalsIgnoringCase(value, "100-continue")) {
                fail(400);
                return false;
            }
            expectsContinue_ = true;
        }
        request_.headers.emplace_back(std::string(name), std::string(value));
    }
    // Two ways of finding the end of the body could disagree, so a request with both is refused.
    if (anyEncoding && length) {
        fail(400);
        return false;
    }
    chunked_ = anyEncoding;
    contentLength_ = length.value_or(0);
    std::string connection = request_.header("Connection");
    // Without a Connection header the comparison is with "", so HTTP/1.1 stays open and HTTP/1.0
    // closes.
    request_.keepAlive = version == "HTTP/1.1" ? !equalsIgnoringCase(connection, "close")
                                               : equalsIgnoringCase(connection, "keep-alive");
    // With no body to come there is nothing for the client to be told to continue with.
    if (!chunked_ && contentLength_ == 0) {
        expectsContinue_ = false;
    }
    return true;
}

// Takes no more than the declared length; bytes beyond it stay in pending_ for the next request. A
// length of 0 completes at once.
RequestReader::State RequestReader::readBody() {
    std::size_t want = contentLength_ - request_.body.size();
    std::size_t take = std::min(want, pending_.size());
    request_.body.append(pending_, 0, take);
    pending_.erase(0, take);
    if (request_.body.size() == contentLength_) {
        state_ = State::COMPLETE;
    }
    return state_;
}

// Runs through size line, data, line end and trailers as often as the bytes allow. chunk_,
// chunkLeft_ and trailerBytes_ carry the position from one call to the next, while at counts what
// this call has consumed.
RequestReader::State RequestReader::readChunks() {
    std::size_t at = 0;
    while (state_ == State::BODY) {
        if (chunk_ == Chunk::SIZE) {
            std::size_t end = pending_.find('\n', at);
            if (end == std::string::npos) {
                if (pending_.size() - at > LONGEST_CHUNK_LINE) {
                    return fail(400);
                }
                break;
            }
            std::string_view line = std::string_view(pending_).substr(at, end - at);
            if (line.size() > LONGEST_CHUNK_LINE) {
                return fail(400);
            }
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            // An extension after ';' is ignored: "1A;x=1" announces 26 bytes.
            std::string_view digits = trimmed(line.substr(0, line.find(';')));
            std::size_t size = 0;
            auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
            // Comes before the overflow test: when the number is too large, from_chars still
            // passes over all its digits, so that case falls through to 413, while text that is
            // not hex gives 400.
            if (digits.empty() || last != digits.data() + digits.size()) {
                return fail(400);
            }
            // Counted before the chunk is read: a chunk that would pass the limit is refused now.
            if (error != std::errc() || size > limits_.largestBody - request_.body.size()) {
                return fail(413);
            }
            at = end + 1;
            chunkLeft_ = size;
            chunk_ = size == 0 ? Chunk::TRAILERS : Chunk::DATA;
        } else if (chunk_ == Chunk::DATA) {
            std::size_t take = std::min(chunkLeft_, pending_.size() - at);
            request_.body.append(pending_, at, take);
            at += take;
            chunkLeft_ -= take;
            if (chunkLeft_ > 0) {
                break;
            }
            chunk_ = Chunk::DATA_END;
        } else if (chunk_ == Chunk::DATA_END) {
            // With a single byte at hand, an LF already ends the chunk, a CR has to wait for its
            // partner, and anything else is wrong whatever follows.
            if (pending_.size() - at < 2) {
                if (pending_.size() - at == 1 && pending_[at] == '\n') {
                    ++at;
                    chunk_ = Chunk::SIZE;
                    continue;
                }
                if (pending_.size() - at == 1 && pending_[at] != '\r') {
                    return fail(400);
                }
                break;
            }
            if (pending_[at] == '\n') {
                at += 1;
            } else if (pending_[at] == '\r' && pending_[at + 1] == '\n') {
                at += 2;
            } else {
                return fail(400);
            }
            chunk_ = Chunk::SIZE;
        } else {
            std::size_t end = pending_.find('\n', at);
            if (end == std::string::npos) {
                // trailerBytes_ holds the finished trailer lines and the rest is the unfinished
                // one, so the limit covers all trailers together, across calls.
                if (trailerBytes_ + pending_.size() - at > limits_.largestHead) {
                    return fail(431);
                }
                break;
            }
            std::size_t length = end - at;
            trailerBytes_ += length + 1;
            if (trailerBytes_ > limits_.largestHead) {
                return fail(431);
            }
            // The blank line ends the request. Trailer lines before it are counted and dropped,
            // not added to the headers.
            bool blank = length == 0 || (length == 1 && pending_[at] == '\r');
            at = end + 1;
            if (blank) {
                state_ = State::COMPLETE;
            }
        }
    }
    if (state_ != State::FAILED) {
        // Consumed bytes are removed once, after the loop, so that many small chunks do not each
        // shift the buffer; an unfinished part stays for the next call.
        pending_.erase(0, at);
    }
    return state_;
}

}  // namespace server::http
