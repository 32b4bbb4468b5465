/*
 * Turns UTC seconds into local days and text by adding the fixed offset and dividing by 86400, the
 * seconds in a day.
 */
#include "util/Calendar.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace server::util {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // Division in C++ truncates towards zero, but times before 1970 need rounding down: -1 / 86400
    // gives 0, corrected to -1.
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int Calendar::localOffsetMinutes() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

std::int64_t Calendar::day(std::int64_t epochSeconds) const {
    // With an offset of 480 minutes, 57600 + 28800 = 86400 gives day 1: 16:00 UTC is already the
    // next local day.
    return floorDiv(epochSeconds + offsetSeconds_, 86400);
}

std::string Calendar::dayText(std::int64_t day) {
    using namespace std::chrono;
    // The day is already local, so no offset is added.
    year_month_day ymd{sys_days{days{day}}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

std::string Calendar::dateText(std::int64_t epochSeconds) const {
    return dayText(day(epochSeconds));
}

std::string Calendar::dateTimeText(std::int64_t epochSeconds) const {
    std::int64_t local = epochSeconds + offsetSeconds_;
    // A result of 50700 gives 14 hours and 300 seconds over, printed as 14:05.
    std::int64_t secondOfDay = local - floorDiv(local, 86400) * 86400;
    char text[16];
    std::snprintf(text, sizeof text, " %02d:%02d", static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay % 3600 / 60));
    return dateText(epochSeconds) + text;
}

}  // namespace server::util
