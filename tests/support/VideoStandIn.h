#pragma once
// A stand-in for a video host on 127.0.0.1 (cpp-httplib), for downloads that must cope with
// bad networks: each address serves one file and answers, in turn, as the test lined up
// (then(); once the line is empty, normally).
//
//   Normal ........ the file, with its validator (a strong ETag or a Last-Modified); a
//                   "Range: bytes=N-" is answered 206 with Content-Range, unless If-Range
//                   names another validator (then 200 with the whole file)
//   Html .......... 200 text/html: a network's login page
//   RandomBytes ... 200 video/mp4 of bytes that are no video
//   Stall ......... as Normal, but half of the body, then nothing until release()
//   CutHalfway .... as Normal, but the connection closes after half of the body
//   RefuseRanges .. the whole file, 200, whatever the range
//   ChangeFile .... the file and its validator change first, then as Normal
//   Unavailable ... 503
//
//   test::VideoStandIn host;
//   host.serve("/v/a.mp4", test::mp4Bytes("a", 100000));
//   host.then("/v/a.mp4", test::VideoStandIn::Answer::CutHalfway);
//   host.start();
//   host.seen("/v/a.mp4")  // {{"", "", 200, 50000}, {"bytes=50000-", "\"a-1\"", 206, 50000}}

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/TestHttpServer.h"

namespace test {

class VideoStandIn {
public:
    enum class Answer { Normal, Html, RandomBytes, Stall, CutHalfway, RefuseRanges, ChangeFile, Unavailable };
    enum class Validator { ETag, LastModified, None };

    struct Seen {
        std::string range;      // the request's Range, "" without
        std::string ifRange;    // its If-Range
        int status = 0;         // what was answered
        std::size_t bytes = 0;  // body bytes sent
    };

    VideoStandIn();
    ~VideoStandIn();

    // Before start().
    void serve(const std::string& path, std::string bytes, Validator validator = Validator::ETag);
    void start() { http_.start(); }

    void then(const std::string& path, Answer answer);
    // Stalled answers go on.
    void release();
    // The file served now (a ChangeFile answer replaces it).
    std::string bytes(const std::string& path);

    std::string url(const std::string& path) const { return http_.url(path); }
    std::vector<Seen> seen(const std::string& path);

private:
    struct File {
        std::string bytes;
        Validator validator = Validator::ETag;
        int version = 1;
        std::deque<Answer> line;
        std::vector<Seen> seen;
    };
    void answer(const std::string& path, const httplib::Request& request, httplib::Response& reply);

    nettest::TestHttpServer http_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
    std::map<std::string, File> files_;
};

}  // namespace test
