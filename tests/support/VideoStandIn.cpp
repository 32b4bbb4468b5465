/*
 * Plays an unreliable video host with scripted replies. Each request takes the next answer lined
 * up for its path, works out validator and range, notes what it was asked and what it replies, and
 * hands the body to a content provider that may stop halfway. Handlers run on the server's threads
 * while the test calls in from its own, so mutex_ guards the files and open_, and released_ wakes
 * stalled bodies.
 */
#include "support/VideoStandIn.h"

#include <chrono>
#include <memory>

#include "support/Mp4Bytes.h"

namespace test {

namespace {

// For "/v/a.mp4" at version 1 the ETag is "a.mp4-1", quotes included; at version 2 the date is
// Mon, 02 Jan 2024. Without a validator it is "".
std::string validatorOf(VideoStandIn::Validator validator, const std::string& path, int version) {
    switch (validator) {
        case VideoStandIn::Validator::ETag:
            return "\"" + path.substr(path.rfind('/') + 1) + "-" + std::to_string(version) + "\"";
        case VideoStandIn::Validator::LastModified:
            return "Mon, 0" + std::to_string(version % 10) + " Jan 2024 08:00:00 GMT";
        default:
            return {};
    }
}

// "bytes=N-": N; anything else: none.
bool rangeStart(const std::string& range, std::size_t& start) {
    // The prefix test comes first, so back() is not reached on an empty header. "bytes=0-499" is
    // refused here and gets the whole file.
    if (range.rfind("bytes=", 0) != 0 || range.back() != '-')
        return false;
    try {
        // For "bytes=500-", 10 characters long, this takes 3 from position 6: "500". With no
        // digits stoull throws, which counts as no range.
        start = std::stoull(range.substr(6, range.size() - 7));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

VideoStandIn::VideoStandIn() {
    // One request per connection, so that stopping never waits for an idle keep-alive.
    http_.server().set_keep_alive_max_count(1);
}

VideoStandIn::~VideoStandIn() {
    // Must precede stop(): a stalled body would otherwise keep its server thread waiting.
    release();
    http_.stop();
}

// Writes to files_ without the lock, so it must run before start(), while no handler can be
// running.
void VideoStandIn::serve(const std::string& path, std::string bytes, Validator validator) {
    File& file = files_[path];
    file.bytes = std::move(bytes);
    file.validator = validator;
    http_.server().Get(path, [this, path](const httplib::Request& request, httplib::Response& reply) {
        answer(path, request, reply);
    });
}

void VideoStandIn::then(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path].line.push_back(answer);
}

void VideoStandIn::release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stays true from here on, so later Stall answers do not pause either.
        open_ = true;
    }
    released_.notify_all();
}

std::string VideoStandIn::bytes(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_[path].bytes;
}

std::vector<VideoStandIn::Seen> VideoStandIn::seen(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return files_[path].seen;
}

void VideoStandIn::answer(const std::string& path, const httplib::Request& request,
                          httplib::Response& reply) {
    // The ranges are answered here, not by the library.
    const_cast<httplib::Request&>(request).ranges.clear();
    std::unique_lock<std::mutex> lock(mutex_);
    File& file = files_[path];
    Answer answer = Answer::Normal;
    if (!file.line.empty()) {
        answer = file.line.front();
        // One answer is used up per request, and a resumed download counts as a request of its
        // own.
        file.line.pop_front();
    }
    Seen seen{request.get_header_value("Range"), request.get_header_value("If-Range"), 200, 0};
    if (answer == Answer::ChangeFile) {
        // The version rises before the validator is worked out, so an If-Range with the old
        // validator no longer matches and gets the whole new file.
        ++file.version;
        file.bytes = mp4Bytes(path + " version " + std::to_string(file.version), file.bytes.size());
    }
    const std::string validator = validatorOf(file.validator, path, file.version);
    auto sent = [&](int status, std::size_t bytes) {
        seen.status = status;
        seen.bytes = bytes;
        file.seen.push_back(seen);
    };
    // The three answers that return here ignore the range and send no validator.
    switch (answer) {
        case Answer::Html: {
            const std::string page = "<!DOCTYPE html><html><body><form>请先登录校园网</form></body></html>";
            reply.set_content(page, "text/html; charset=utf-8");
            sent(200, page.size());
            return;
        }
        case Answer::RandomBytes: {
            // Cutting off the first 40 bytes removes all the box headers; a file of 4000 bytes
            // gives 3960 of noise.
            const std::string noise = mp4Bytes(path + " noise", file.bytes.size()).substr(MP4_SMALLEST);
            reply.set_content(noise, "video/mp4");
            sent(200, noise.size());
            return;
        }
        case Answer::Unavailable:
            reply.status = 503;
            reply.set_content("busy", "text/plain");
            sent(503, 4);
            return;
        default:
            break;
    }
    std::size_t start = 0;
    // A start at or past the end of the file also falls back to the whole file with 200.
    const bool ranged = answer != Answer::RefuseRanges && rangeStart(seen.range, start) &&
                        start < file.bytes.size() && (seen.ifRange.empty() || seen.ifRange == validator);
    if (!ranged)
        start = 0;
    if (file.validator == Validator::ETag)
        reply.set_header("ETag", validator);
    else if (file.validator == Validator::LastModified)
        reply.set_header("Last-Modified", validator);
    reply.set_header("Accept-Ranges", "bytes");
    reply.status = ranged ? 206 : 200;
    if (ranged)
        reply.set_header("Content-Range", "bytes " + std::to_string(start) + "-" +
                                              std::to_string(file.bytes.size() - 1) + "/" +
                                              std::to_string(file.bytes.size()));
    // The provider runs after this function has returned, so it shares ownership of a copy, which
    // a later ChangeFile cannot alter.
    auto body = std::make_shared<std::string>(file.bytes.substr(start));
    const bool cut = answer == Answer::CutHalfway || answer == Answer::Stall;
    // Half of what this reply would send: a resume at 50000 of 100000 stops after 25000 bytes.
    const std::size_t half = body->size() / 2;
    // Noted before the body goes out; for Stall the count stays at half, even after release().
    sent(reply.status, cut ? half : body->size());
    const bool stall = answer == Answer::Stall;
    // The full length is announced even for a cut body, so the client can tell that bytes are
    // lacking.
    reply.set_content_provider(
        body->size(), "video/mp4",
        [this, body, cut, stall, half](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (cut && offset >= half) {
                if (!stall)
                    return false;  // the connection closes: the body is cut
                // The handler's lock is gone by now, so mutex_ can be taken again; waiting gives
                // it up, which lets release() in. After 20 s without release() the connection
                // closes.
                std::unique_lock<std::mutex> wait(mutex_);
                released_.wait_for(wait, std::chrono::seconds(20),
                                   [this] { return open_ || http_.stopping(); });
                if (!open_)
                    return false;
            }
            // Stops exactly at half: with half 25000, offset 16384 and length 16384, it writes
            // 8616 bytes, and the next call starts at 25000 and takes the branch above.
            const std::size_t end = cut && offset < half ? std::min(half, offset + length) : offset + length;
            sink.write(body->data() + offset, end - offset);
            return true;
        });
}

}  // namespace test
