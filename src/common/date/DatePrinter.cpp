/*
 * Formats seconds as clock text by reducing them to a time of day. The parts are kept in clock_,
 * which each print call overwrites before reading it.
 */
#include "common/date/DatePrinter.h"

namespace common::date {

namespace {

std::int64_t floorMod(std::int64_t value, std::int64_t divisor) {
    const std::int64_t rest = value % divisor;
    // The % operator truncates toward zero, so -1 leaves a rest of -1; adding 86400 makes it
    // 86399, which prints as 23:59:59.
    return rest < 0 ? rest + divisor : rest;
}

}  // namespace

DatePrinter& DatePrinter::instance() {
    static DatePrinter printer;
    return printer;
}

void DatePrinter::setTime(std::int64_t seconds) {
    const std::int64_t ofDay = floorMod(seconds, 24 * 3600);
    clock_.hours = int(ofDay / 3600);
    // For 7384 seconds, 7384 / 60 is 123 whole minutes, and % 60 drops the two full hours to leave
    // 3.
    clock_.minutes = int(ofDay / 60 % 60);
    clock_.seconds = int(ofDay % 60);
}

std::string DatePrinter::twoDigits(int value) {
    if (value < 1)
        return "00";
    std::string text = std::to_string(value);
    if (text.size() < 2)
        text.insert(text.begin(), '0');
    return text;
}

std::string DatePrinter::printLongText(std::int64_t seconds) {
    setTime(seconds);
    return twoDigits(clock_.hours) + ":" + twoDigits(clock_.minutes) + ":" + twoDigits(clock_.seconds);
}

std::string DatePrinter::printText(std::int64_t seconds) {
    setTime(seconds);
    return twoDigits(clock_.hours) + ":" + twoDigits(clock_.minutes);
}

}  // namespace common::date
