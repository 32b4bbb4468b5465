#pragma once

#include <cstdint>
#include <string>

#include "study/StudyUpload.h"

namespace server::study {

// Whether the figures of an upload are possible, for a video of the given length (seconds) and the
// server's clock (seconds since 1970). Throws util::Refusal with the pupil's message when not.
class UploadCheck {
public:
    // Media seconds past the video's length that a range or the position may reach: lengths are
    // rounded, and players stop a little late.
    static constexpr double LENGTH_MARGIN = 1;
    // Played seconds may be at most twice the span's wall time (fast playback) and this much more:
    // the application's clock ticks apart from the player's.
    static constexpr double PLAYED_MARGIN = 5;
    static constexpr std::int64_t LONGEST_SPAN_MS = 86'400'000;
    // How far the application's clock may run ahead of the server's.
    static constexpr std::int64_t FUTURE_MARGIN_MS = 86'400'000;

    static constexpr const char* BAD_RECORD_ID = "学习记录编号无效";
    static constexpr const char* BAD_SPAN = "学习时段无效";
    static constexpr const char* BAD_PLAYED = "播放时长与学习时段不符";
    static constexpr const char* BAD_RANGE = "播放区间超出视频范围";
    static constexpr const char* BAD_POSITION = "播放位置超出视频范围";

    static void check(const StudyUpload& upload, double videoLength, std::int64_t now);
    // The record id as it is kept: lower-case. Throws util::Refusal when it is not 32 hex digits.
    static std::string recordId(const std::string& sent);
};

}  // namespace server::study
