/*
 * Reads loosely typed JSON fields without throwing on a missing or unexpected one. fieldOf() turns
 * an absent field into a null value, so the readers need only type tests, and clampedInt() brings
 * numbers into int range.
 */
#include "pages/login/AnswerReader.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "orvex/data/provider/JSON/JSONService.h"

namespace pages::login {

namespace {

const nlohmann::ordered_json& fieldOf(const nlohmann::ordered_json& object, std::string_view field) {
    // Static, because a reference to it is returned. A found field is returned by reference too
    // and lives only as long as the answer it came from.
    static const nlohmann::ordered_json none;
    if (!object.is_object())
        return none;
    auto it = object.find(field);
    return it == object.end() ? none : *it;
}

int clampedInt(double value) {
    if (!std::isfinite(value))
        return 0;
    value = std::trunc(value);
    // Casting a double outside int's range is undefined, so the test comes first: 2.9 gives 2,
    // -2.9 gives -2 and 3000000000 gives 0.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(value);
}

}  // namespace

bool AnswerReader::succeeded(const nlohmann::ordered_json& answer) {
    auto state = orvex::data::provider::JSON::JSONService::stateOf(answer);
    return state && *state == 1.0;
}

std::string AnswerReader::message(const nlohmann::ordered_json& answer) {
    return textOf(answer, "Message");
}

const nlohmann::ordered_json& AnswerReader::data(const nlohmann::ordered_json& answer) {
    return fieldOf(answer, "Data");
}

int AnswerReader::intOf(const nlohmann::ordered_json& object, std::string_view field) {
    const auto& value = fieldOf(object, field);
    // A double holds every int exactly, so one path serves all number types.
    if (value.is_number_integer() || value.is_number_unsigned() || value.is_number_float())
        return clampedInt(value.get<double>());
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        char* end = nullptr;
        const double read = std::strtod(text.c_str(), &end);
        // strtod reads a leading number: "12abc" gives 12, while "abc" leaves end at the start and
        // gives 0.
        return end != text.c_str() ? clampedInt(read) : 0;
    }
    return 0;
}

std::string AnswerReader::textOf(const nlohmann::ordered_json& object, std::string_view field) {
    const auto& value = fieldOf(object, field);
    if (value.is_string())
        return value.get<std::string>();
    // The number 7 becomes "7"; booleans, nulls, arrays and objects fall through to the empty
    // text.
    if (value.is_number())
        return value.dump();
    return {};
}

}  // namespace pages::login
