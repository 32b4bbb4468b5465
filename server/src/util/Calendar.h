#pragma once

#include <cstdint>
#include <string>

namespace server::util {

// Calendar days in the time zone of the schools the server serves (a fixed offset from UTC), so that
// "today" of the notebook schedule changes at local midnight.
class Calendar {
public:
    explicit Calendar(int utcOffsetMinutes) : offsetSeconds_(std::int64_t{utcOffsetMinutes} * 60) {}

    // The offset of the machine's local time zone right now.
    static int localOffsetMinutes();

    // Days since 1970-01-01 in local time.
    std::int64_t day(std::int64_t epochSeconds) const;
    // The first second of a day: its local midnight, in seconds since 1970.
    std::int64_t dayStart(std::int64_t day) const { return day * 86400 - offsetSeconds_; }
    // "2024-03-09"
    std::string dateText(std::int64_t epochSeconds) const;
    static std::string dayText(std::int64_t day);
    // "2024-03-09 14:05"
    std::string dateTimeText(std::int64_t epochSeconds) const;

private:
    std::int64_t offsetSeconds_;
};

}  // namespace server::util
