// The request reader on its own: heads, bodies by length and by chunks, pipelined requests, and every
// bound it keeps, also when the bytes arrive one at a time.
#include <gtest/gtest.h>

#include "http/RequestReader.h"

namespace server::http {
namespace {

using State = RequestReader::State;

// The first number bounds the head and the second the body, as the cases below show: a header of
// 1100 letters gets 431, and a declared length of 101 gets 413.
constexpr RequestReader::Limits LIMITS{1024, 100};

// Feeds the text whole, or one byte at a time.
State feedAll(RequestReader& reader, std::string_view text, bool byByte) {
    if (!byByte) {
        return reader.feed(text);
    }
    // Covers empty text, for which the loop never runs and the state is simply the present one.
    State state = reader.state();
    for (char c : text) {
        state = reader.feed(std::string_view(&c, 1));
        // Stops at the first final state, so bytes after the refusal or the end of the request are
        // not fed.
        if (state == State::FAILED || state == State::COMPLETE) {
            break;
        }
    }
    return state;
}

TEST(RequestReaderTest, ReadsHeadQueryAndBodyWhateverTheFraming) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string body;
    };
    // Path and query are the same in each case and only the framing differs, so the checks below
    // serve them all. In the chunked case "hel" and "lo" join to "hello", while the chunk
    // extension and the trailer leave no trace in the body.
    const Case cases[] = {
        {"length", "POST /api/A%20B?x=1&y=a+b%21 HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\nhello", "hello"},
        {"no body", "GET /api/A%20B?x=1&y=a+b%21 HTTP/1.1\r\nHost: h\r\n\r\n", ""},
        {"chunks", "POST /api/A%20B?x=1&y=a+b%21 HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                   "3\r\nhel\r\n2;ext=1\r\nlo\r\n0\r\nTrailer: t\r\n\r\n", "hello"},
        {"bare line feeds", "POST /api/A%20B?x=1&y=a+b%21 HTTP/1.1\nContent-Length: 2\n\nok", "ok"},
        {"blank lines first", "\r\n\r\nPOST /api/A%20B?x=1&y=a+b%21 HTTP/1.1\r\nContent-Length: 1\r\n\r\n!", "!"},
    };
    for (const Case& c : cases) {
        for (bool byByte : {false, true}) {
            RequestReader reader(LIMITS);
            ASSERT_EQ(feedAll(reader, c.bytes, byByte), State::COMPLETE) << c.name << " " << byByte;
            Request request = reader.take();
            EXPECT_EQ(request.path, "/api/A B") << c.name;
            ASSERT_EQ(request.query.size(), 2u) << c.name;
            // In the query a plus sign becomes a blank and %21 an exclamation mark, so "a+b%21" is
            // read as "a b!".
            EXPECT_EQ(request.query[1], (std::pair<std::string, std::string>{"y", "a b!"})) << c.name;
            EXPECT_EQ(request.body, c.body) << c.name;
            EXPECT_TRUE(request.keepAlive) << c.name;
            // With no bytes left over, take() returns the reader to its resting state, ready for
            // the next request.
            EXPECT_EQ(reader.state(), State::IDLE) << c.name;
        }
    }
}

TEST(RequestReaderTest, PipelinedRequestsAreReadInTurn) {
    RequestReader reader(LIMITS);
    // One feed holds two whole requests and the start of a third, yet the reader stops at the
    // first until it is taken.
    ASSERT_EQ(reader.feed("POST /a HTTP/1.1\r\nContent-Length: 1\r\n\r\n1GET /b HTTP/1.0\r\n\r\nPOST /c HT"),
              State::COMPLETE);
    EXPECT_EQ(reader.take().body, "1");
    // take() goes on with the bytes already held, so the second request is complete without
    // another feed.
    ASSERT_EQ(reader.state(), State::COMPLETE);
    Request second = reader.take();
    EXPECT_EQ(second.path, "/b");
    EXPECT_FALSE(second.keepAlive);  // HTTP/1.0 without keep-alive
    // "POST /c HT" is all that remains, which is an unfinished head; the next feed completes it.
    EXPECT_EQ(reader.state(), State::HEAD);
    ASSERT_EQ(reader.feed("TP/1.1\r\nConnection: close\r\n\r\n"), State::COMPLETE);
    EXPECT_FALSE(reader.take().keepAlive);
}

TEST(RequestReaderTest, RefusalsAndTheirStatuses) {
    struct Case {
        const char* name;
        std::string bytes;
        int status;
    };
    // The header has no line end, so the limit must also hold for a line that is still being
    // received.
    std::string longHeader = "GET / HTTP/1.1\r\nX: " + std::string(1100, 'a');
    // Chunk sizes are hexadecimal: 65 is 101 bytes, one past the limit, and 32 followed by 33 is
    // 50 + 51 = 101. A number too large for 64 bits gets 400 as a Content-Length but 413 as a
    // chunk size.
    const Case cases[] = {
        {"declared length past the limit", "POST / HTTP/1.1\r\nContent-Length: 101\r\n\r\n", 413},
        {"declared 1 GB", "POST / HTTP/1.1\r\nContent-Length: 1000000000\r\n\r\n", 413},
        {"length beyond any number", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 400},
        {"one big chunk", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n65\r\n", 413},
        {"chunk size overflowing", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffffff\r\n", 413},
        {"chunks adding up past the limit",
         "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n32\r\n" + std::string(50, 'x') + "\r\n33\r\n", 413},
        {"head past its limit", longHeader, 431},
        {"length and chunks", "POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"two different lengths", "POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", 400},
        {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"unknown coding", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501},
        {"folded header", "GET / HTTP/1.1\r\nX: a\r\n b\r\n\r\n", 400},
        {"blank in a header name", "GET / HTTP/1.1\r\nX Y: a\r\n\r\n", 400},
        {"not a request line", "HELLO\r\n\r\n", 400},
        {"target not a path", "GET http://x/ HTTP/1.1\r\n\r\n", 400},
        {"another version", "GET / HTTP/2.0\r\n\r\n", 505},
        {"chunk without its line end", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nxy", 400},
        {"chunk size not hex", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
    };
    for (const Case& c : cases) {
        for (bool byByte : {false, true}) {
            RequestReader reader(LIMITS);
            EXPECT_EQ(feedAll(reader, c.bytes, byByte), State::FAILED) << c.name << " " << byByte;
            EXPECT_EQ(reader.failure(), c.status) << c.name;
        }
    }
}

TEST(RequestReaderTest, AnOversizedDeclaredBodyIsRefusedWithTheHeadAlone) {
    RequestReader reader(LIMITS);
    // The length is already too large here, but the verdict comes only with the blank line that
    // ends the head.
    EXPECT_EQ(reader.feed("POST / HTTP/1.1\r\nContent-Length: 1000000000\r\n"), State::HEAD);
    EXPECT_EQ(reader.feed("\r\n"), State::FAILED);
    EXPECT_EQ(reader.failure(), 413);
}

TEST(RequestReaderTest, AChunkedBodyIsCutAtTheLimitWhateverFollows) {
    RequestReader reader(LIMITS);
    ASSERT_EQ(reader.feed("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"), State::BODY);
    // Chunks of 10 bytes: ten fit, the eleventh does not.
    std::string chunk = "a\r\n" + std::string(10, '0') + "\r\n";
    // Ten chunks make exactly 100 bytes, which is allowed. The state stays BODY because the
    // closing zero chunk has not come.
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(reader.feed(chunk), State::BODY) << i;
    }
    // This chunk would bring the body to 110 bytes.
    EXPECT_EQ(reader.feed(chunk), State::FAILED);
    EXPECT_EQ(reader.failure(), 413);
    // A failure is final: a further million bytes do not change the state.
    EXPECT_EQ(reader.feed(std::string(1'000'000, '0')), State::FAILED);
}

// The limit itself is allowed in both framings; hexadecimal 64 is 100 bytes.
TEST(RequestReaderTest, BodiesJustWithinTheLimitAreRead) {
    RequestReader length(LIMITS);
    EXPECT_EQ(length.feed("POST / HTTP/1.1\r\nContent-Length: 100\r\n\r\n" + std::string(100, 'x')), State::COMPLETE);
    RequestReader chunks(LIMITS);
    EXPECT_EQ(chunks.feed("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n64\r\n" + std::string(100, 'x') +
                          "\r\n0\r\n\r\n"),
              State::COMPLETE);
    EXPECT_EQ(chunks.take().body.size(), 100u);
}

TEST(RequestReaderTest, ExpectContinueIsSeenOnlyWithABody) {
    RequestReader withBody(LIMITS);
    ASSERT_EQ(withBody.feed("POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n"), State::BODY);
    EXPECT_TRUE(withBody.expectsContinue());
    // The bound is the declared length, not the general limit of 100.
    EXPECT_EQ(withBody.bodyBound(), 3u);
    RequestReader without(LIMITS);
    ASSERT_EQ(without.feed("POST / HTTP/1.1\r\nExpect: 100-continue\r\n\r\n"), State::COMPLETE);
    // A request without a body is complete with its head, so there is nothing for the client to
    // continue with.
    EXPECT_FALSE(without.expectsContinue());
}

}  // namespace
}  // namespace server::http
