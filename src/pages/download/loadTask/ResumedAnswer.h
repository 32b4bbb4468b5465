#pragma once
// How the file loader judges the answer to a video's download before a byte of its body is
// stored (the HTTP client's body placer):
//
//   a Content-Type of text/* ........... NotVideo (a network's login page, an error page)
//   206 to a range asked for ........... Append when Content-Range is "bytes H-(T-1)/T" with
//                                        H the bytes held and T the total recorded, and a
//                                        validator the answer carries equals the recorded
//                                        one; otherwise RangeMismatch
//   206 unasked ........................ RangeMismatch
//   any other answer (200) ............. Restart: the bytes held are replaced; the record
//                                        becomes this answer's length and validator
//
// The validator is a strong ETag, else Last-Modified (a weak ETag cannot ask for a range).

#include <cstdint>

#include "pages/download/loadTask/Video.h"
#include "platform/net/HttpResponse.h"

namespace pages::download::loadTask {

struct ResumePlan {
    std::uint64_t held = 0;  // bytes of "downloading/" asked to be continued (0: none)
    Video::Partial partial;  // the record they began with
    bool ranged() const { return held > 0; }
};

class ResumedAnswer {
public:
    enum class Verdict { Append, Restart, NotVideo, RangeMismatch };

    struct Judgement {
        Verdict verdict = Verdict::Restart;
        std::uint64_t base = 0;  // bytes before this answer's body
        Video::Partial record;   // the download's length and validator from now on
    };

    static Judgement judge(const ResumePlan& plan, const platform::net::HttpResponse& head);
    // The validator of an answer, for the record.
    static Video::Partial recordOf(const platform::net::HttpResponse& head, std::uint64_t total);
};

}  // namespace pages::download::loadTask
