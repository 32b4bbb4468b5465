#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace server::json {

// Writes JSON text straight into a string as the values come, without building a tree. The text is
// the compact form nlohmann::json's dump() gives (which every answer was written with before, and
// the application and its tests are used to): no blanks; in strings `"` and `\` escaped, \b \t \n
// \f \r for those controls and \u00xx (lower-case hex) for the other characters below U+0020;
// everything else, "/" and U+007F included, as it is; malformed UTF-8 replaced by U+FFFD, one for
// each maximal ill-formed subsequence.
//
// Commas are placed by the writer: inside an object, call key() before each value.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag);
    template <typename Integer,
              std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, bool> &&
                                   !std::is_same_v<Integer, char>,
                               int> = 0>
    JsonWriter& value(Integer number) {
        separate();
        appendInteger(out_, static_cast<std::int64_t>(number));
        return *this;
    }
    // Text that is JSON already (a value written before), and more of it: continueRaw() appends to
    // the value that raw() began, with nothing between.
    JsonWriter& raw(std::string_view json);
    JsonWriter& continueRaw(std::string_view more) {
        out_.append(more);
        return *this;
    }

    template <typename Value>
    JsonWriter& field(std::string_view name, const Value& value) {
        key(name);
        return this->value(value);
    }

    // The length of the text so far; right after key(), the offset its value will start at.
    std::size_t size() const { return out_.size(); }

    // The text as a JSON string: quoted and escaped as above.
    static void appendString(std::string& out, std::string_view text);
    static void appendInteger(std::string& out, std::int64_t number);

private:
    void separate();
    void open(char bracket);
    void close(char bracket);

    std::string& out_;
    // For each open object or array: whether it holds a value yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
};

}  // namespace server::json
