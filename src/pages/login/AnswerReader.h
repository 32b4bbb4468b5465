#pragma once
// Reading the fields of a login or signup answer: State compared by value (the text
// "1" is success too), numbers that may come as texts, texts that may be missing.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pages::login {

class AnswerReader {
public:
    static bool succeeded(const nlohmann::ordered_json& answer);
    // The answer's Message, "" when it has none.
    static std::string message(const nlohmann::ordered_json& answer);
    // The answer's Data object (a null value when it has none).
    static const nlohmann::ordered_json& data(const nlohmann::ordered_json& answer);

    // The field as an int: a number (truncated), a text that reads as one, else 0.
    static int intOf(const nlohmann::ordered_json& object, std::string_view field);
    // The field as a text: a text as it is, a number written out, else "".
    static std::string textOf(const nlohmann::ordered_json& object, std::string_view field);
};

}  // namespace pages::login
