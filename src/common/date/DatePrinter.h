#pragma once
// Clock texts for durations given in seconds (video positions, lengths).
//
//   printLongText (3661) ... "01:01:01"   hours, minutes and seconds
//   printText (5400) ....... "01:30"      hours and minutes
//
// Both read the UTC clock time that lies that many seconds after the epoch, so
// the hours wrap at 24 ("25 hours" is 01:00:00) and a negative count gives the
// clock time before midnight.

#include <cstdint>
#include <string>

namespace common::date {

class DatePrinter {
public:
    static DatePrinter& instance();

    std::string printLongText(std::int64_t seconds);
    std::string printText(std::int64_t seconds);

private:
    struct Clock {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
    };
    // The reusable date value: the clock time of the last text asked for.
    void setTime(std::int64_t seconds);
    static std::string twoDigits(int value);

    Clock clock_;
};

}  // namespace common::date
