/*
 * Decides from the head of an answer alone whether its body continues the bytes held, replaces
 * them or is refused. judge looks at the Content-Type first, then at the status, and only for a
 * 206 compares the range and validator with the plan. No state is kept between calls, and
 * malformed numbers are reported through a flag.
 */
#include "pages/download/loadTask/ResumedAnswer.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace pages::download::loadTask {

namespace {

// Only text is lowered, so start has to be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i])
            return false;
    return true;
}

std::uint64_t wholeNumber(std::string_view text, bool& ok) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // ok is only ever lowered, so a caller can parse several numbers and test once. Empty text,
    // trailing characters ("12a") and overflow all clear it.
    ok = ok && error == std::errc() && end == text.data() + text.size() && !text.empty();
    return value;
}

struct ContentRange {
    std::uint64_t first = 0, last = 0, total = 0;
    bool valid = false;
};

// "bytes 100-999/1000"
ContentRange contentRangeOf(std::string_view text) {
    ContentRange range;
    if (!startsWithNoCase(text, "bytes "))
        return range;
    text.remove_prefix(6);
    const auto dash = text.find('-');
    const auto slash = text.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
        return range;
    bool ok = true;
    range.first = wholeNumber(text.substr(0, dash), ok);
    range.last = wholeNumber(text.substr(dash + 1, slash - dash - 1), ok);
    range.total = wholeNumber(text.substr(slash + 1), ok);
    // last is inclusive, hence strictly below total.
    range.valid = ok && range.first <= range.last && range.last < range.total;
    return range;
}

}  // namespace

Video::Partial ResumedAnswer::recordOf(const platform::net::HttpResponse& head, std::uint64_t total) {
    Video::Partial record;
    record.total = total;
    const std::string etag = head.header("ETag");
    if (!etag.empty() && !startsWithNoCase(etag, "w/"))
        record.etag = etag;
    else
        record.modified = head.header("Last-Modified");
    return record;
}

ResumedAnswer::Judgement ResumedAnswer::judge(const ResumePlan& plan,
                                              const platform::net::HttpResponse& head) {
    Judgement judgement;
    if (startsWithNoCase(head.header("Content-Type"), "text/")) {
        judgement.verdict = Verdict::NotVideo;
        return judgement;
    }
    if (head.status != 206) {
        bool ok = true;
        const std::string length = head.header("Content-Length");
        const std::uint64_t total = wholeNumber(length, ok);
        // A missing or malformed length is recorded as 0, meaning unknown. The verdict stays at
        // its default, Restart with base 0.
        judgement.record = recordOf(head, ok ? total : 0);
        return judgement;
    }
    const ContentRange range = contentRangeOf(head.header("Content-Range"));
    const Video::Partial answered = recordOf(head, range.total);
    // A 206 may come without a validator and still pass. An ETag has to equal the recorded one,
    // even when none was recorded; dates are compared only when both sides have one.
    const bool sameFile = (answered.etag.empty() || answered.etag == plan.partial.etag) &&
                          (answered.modified.empty() || plan.partial.modified.empty() ||
                           answered.modified == plan.partial.modified);
    // With 100 bytes held of 1000, "bytes 100-999/1000" passes. "bytes 100-499/1000" is refused,
    // since 499 + 1 is not 1000 and the file would end short.
    if (!plan.ranged() || !range.valid || range.first != plan.held || range.total != plan.partial.total ||
        range.last + 1 != range.total || !sameFile) {
        judgement.verdict = Verdict::RangeMismatch;
        return judgement;
    }
    judgement.verdict = Verdict::Append;
    judgement.base = plan.held;
    // The recorded validator is kept, as this answer may carry none.
    judgement.record = plan.partial;
    return judgement;
}

}  // namespace pages::download::loadTask
