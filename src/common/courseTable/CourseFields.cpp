/*
 * Reads typed values out of loosely typed course records and extracts the records from an answer.
 * The readers share one lookup that turns a missing key or a non-object into null, so callers get
 * 0 or "" and need no checks of their own.
 */
#include "common/courseTable/CourseFields.h"

#include <cmath>

#include "orvex/core/Value.h"

namespace common::courseTable {

namespace {

const CourseFields::Json* field(const CourseFields::Json& record, std::string_view key) {
    if (!record.is_object())
        return nullptr;
    auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

}  // namespace

double CourseFields::number(const Json& record, std::string_view key) {
    const Json* value = field(record, key);
    double result = 0;
    if (value && value->is_number())
        result = value->get<double>();
    else if (value && value->is_string())
        result = orvex::Value::parseNumber(value->get_ref<const std::string&>());
    // A text can parse to NaN or infinity; both become 0, so the truncation and comparisons that
    // follow get a finite number.
    return std::isfinite(result) ? result : 0;
}

long long CourseFields::integer(const Json& record, std::string_view key) {
    // Truncation goes toward zero: 12.9 gives 12 and -2.7 gives -2.
    double value = std::trunc(number(record, key));
    // Far outside any identifier or duration: clamp rather than overflow.
    if (value > 9.0e18)
        return 9000000000000000000LL;
    if (value < -9.0e18)
        return -9000000000000000000LL;
    return static_cast<long long>(value);
}

std::string CourseFields::text(const Json& record, std::string_view key) {
    const Json* value = field(record, key);
    if (!value)
        return {};
    if (value->is_string())
        return value->get<std::string>();
    // Integers skip the double formatter, which keeps large identifiers exact; the unsigned case
    // keeps values above the signed maximum from turning negative.
    if (value->is_number_integer())
        return value->is_number_unsigned() ? std::to_string(value->get<unsigned long long>())
                                           : std::to_string(value->get<long long>());
    if (value->is_number())
        return orvex::Value::formatNumber(value->get<double>());
    // Booleans, null, arrays and nested objects end here.
    return {};
}

const CourseFields::Json* CourseFields::courseArray(const Json& answer) {
    const Json* data = field(answer, DATA);
    if (!data)
        return nullptr;
    const Json* list = field(*data, MY_COURSE_LIST);
    return list && list->is_array() ? list : nullptr;
}

std::vector<CourseFields::Record> CourseFields::courseList(const Json& answer) {
    std::vector<Record> records;
    const Json* list = courseArray(answer);
    if (!list)
        return records;
    records.reserve(list->size());
    // Entries that are not objects are dropped, so the result can be shorter than the list.
    for (const auto& record : *list)
        if (record.is_object())
            records.push_back(std::make_shared<Json>(record));
    return records;
}

}  // namespace common::courseTable

namespace common::courseTable {

// All records share one reference count with the answer, so a single record kept anywhere holds
// the full document in memory. A write through a record would show to every other holder of the
// answer.
std::vector<CourseFields::Record> CourseFields::courseList(const std::shared_ptr<const Json>& answer) {
    std::vector<Record> records;
    const Json* list = answer ? courseArray(*answer) : nullptr;
    if (!list)
        return records;
    records.reserve(list->size());
    for (const auto& record : *list)
        if (record.is_object())
            // NOTE: records are only read; the aliasing pointer keeps the answer alive.
            records.push_back(Record(answer, const_cast<Json*>(&record)));
    return records;
}

}  // namespace common::courseTable
