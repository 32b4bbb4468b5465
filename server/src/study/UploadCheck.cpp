/*
 * Refuses uploads whose figures cannot be true, stopping at the first rule broken. The span is
 * tested first because the limit on played time is computed from it.
 */
#include "study/UploadCheck.h"

#include <cmath>

#include "util/Refusal.h"

namespace server::study {

namespace {

bool withinVideo(double seconds, double videoLength) {
    return std::isfinite(seconds) && seconds >= 0 && seconds <= videoLength + UploadCheck::LENGTH_MARGIN;
}

}  // namespace

std::string UploadCheck::recordId(const std::string& sent) {
    if (sent.size() != 32) {
        throw util::Refusal(BAD_RECORD_ID);
    }
    // Lower-casing gives an id resent in the other case the same key, so it still counts as a
    // repeat.
    std::string kept = sent;
    for (char& c : kept) {
        if (c >= 'A' && c <= 'F') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            throw util::Refusal(BAD_RECORD_ID);
        }
    }
    return kept;
}

void UploadCheck::check(const StudyUpload& upload, double videoLength, std::int64_t now) {
    // Both ends are known to be in order before they are subtracted: any 64-bit numbers may come.
    if (upload.spanStart < 0 || upload.spanEnd < upload.spanStart ||
        upload.spanEnd - upload.spanStart > LONGEST_SPAN_MS ||
        upload.spanEnd > now * 1000 + FUTURE_MARGIN_MS) {
        throw util::Refusal(BAD_SPAN);
    }
    std::int64_t span = upload.spanEnd - upload.spanStart;
    double played = upload.playedSeconds;
    // NaN would pass both comparisons, hence isfinite. A span of 60000 ms allows 2 * 60 + 5 = 125
    // played seconds.
    if (!std::isfinite(played) || played < 0 ||
        played > 2 * static_cast<double>(span) / 1000 + PLAYED_MARGIN) {
        throw util::Refusal(BAD_PLAYED);
    }
    for (const auto& [start, end] : upload.covered) {
        // An empty range, start equal to end, is accepted here; Coverage::unite drops it later.
        if (!withinVideo(start, videoLength) || !withinVideo(end, videoLength) || start > end) {
            throw util::Refusal(BAD_RANGE);
        }
    }
    if (!withinVideo(upload.position, videoLength)) {
        throw util::Refusal(BAD_POSITION);
    }
}

}  // namespace server::study
