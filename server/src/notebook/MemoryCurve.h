#pragma once

#include <array>
#include <cstdint>

namespace server::notebook {

// The revision schedule of a notebook entry, in calendar days. A wrong answer starts it; each
// practice on or after the due day climbs one step, so the gaps grow 1, 2, 4, 7, 15 and then 30
// days from the latest practice. A practice before the due day is counted but does not climb (the
// entry was not yet at risk of being forgotten); its gap starts again from that practice.
class MemoryCurve {
public:
    static constexpr std::array<int, 6> INTERVALS{1, 2, 4, 7, 15, 30};
    static constexpr int TOP_STAGE = static_cast<int>(INTERVALS.size()) - 1;

    struct Schedule {
        int stage = 0;
        std::int64_t dueDay = 0;
        bool operator==(const Schedule&) const = default;
    };

    // The schedule of a question that was answered wrongly on that day.
    static Schedule start(std::int64_t day);
    // The schedule after a practice on that day.
    static Schedule practise(Schedule current, std::int64_t day);
};

}  // namespace server::notebook
