#pragma once
// The playback rate the pupil chose in the theater, kept across runs in the storage
// directory: 0.75, 1, 1.25, 1.5 or 2 media seconds per second.
//
// The file is playbackRate.json: {"rate":1.5}. It is read at first use (again when the
// storage directory is another one, as in tests); a missing file, a damaged one or a rate
// that is not one of RATES reads as 1 (a damaged file with one trace line). choose()
// writes the file whole (atomically) when the rate changes.

#include <array>
#include <filesystem>
#include <optional>

#include "platform/Result.h"

namespace app::data {

class PlaybackRate {
public:
    static constexpr const char* FILE_NAME = "playbackRate.json";
    static constexpr std::array<double, 5> RATES{0.75, 1.0, 1.25, 1.5, 2.0};
    static constexpr double NORMAL = 1.0;

    static std::filesystem::path file();
    // Whether the rate is one of RATES.
    static bool isRate(double rate);
    // The next rate of RATES below / above `rate`; none at the ends (and for a rate not listed).
    static std::optional<double> slower(double rate);
    static std::optional<double> faster(double rate);

    // The kept rate.
    static double current();
    // Keeps a rate of RATES (others are refused with an error) and writes the file when it changed.
    static platform::Result<void> choose(double rate);

private:
    static double read();
};

}  // namespace app::data
