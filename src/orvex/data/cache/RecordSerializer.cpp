/*
 * Turns record lists into ordered JSON text and back, with each record's fields() as the one
 * description of its layout. Writing goes from writeList through encodeList to encodeRecord, which
 * hands a FieldWriter to fields(). Reading goes from readList through decodeList to
 * decodeRecordAt, which makes the record named by the stored alias and hands a FieldReader to the
 * same fields(). Nested records and lists recurse through those two visitors. Both directions
 * depend on a shared alias registry, which must hold a class before its records can be made. A
 * DecodeError ends a decode at any level and becomes a platform::Error in the public methods.
 */
#include "orvex/data/cache/RecordSerializer.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "orvex/core/JsonDepth.h"
#include "orvex/data/cache/RecordFields.h"
#include "platform/system/Trace.h"

namespace orvex::data::cache {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* CLASS_KEY = "@class";
constexpr const char* LIST_KEY = "@list";
constexpr const char* ITEMS_KEY = "items";

// Built on first call, so a class can register during static initialisation whatever the order of
// the source files. std::less<> allows lookup by string_view without a temporary string.
std::map<std::string, RecordSerializer::Factory, std::less<>>& registry() {
    static std::map<std::string, RecordSerializer::Factory, std::less<>> classes;
    return classes;
}

// A type of its own, so that decodeRecord and decodeList turn just refused data into an error
// result and let other exceptions through.
struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// JSON has no literal for these values, and the library would dump them as null, which the double
// reader refuses.
Json encodeDouble(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

// Keeps a reference to the object it fills, so that object must outlive the writer.
class FieldWriter final : public RecordFields {
public:
    explicit FieldWriter(Json& object) : object_(object) {}

    bool loading() const override { return false; }
    using RecordFields::field;
    void field(std::string_view name, bool& value) override { put(name, value); }
    void field(std::string_view name, int& value) override { put(name, value); }
    void field(std::string_view name, std::int64_t& value) override { put(name, value); }
    void field(std::string_view name, double& value) override { put(name, encodeDouble(value)); }
    void field(std::string_view name, std::string& value) override { put(name, value); }
    void field(std::string_view name, std::optional<std::string>& value) override {
        // An absent text becomes null while an empty one stays "", so the two remain distinct when
        // read back.
        put(name, value ? Json(*value) : Json(nullptr));
    }
    void field(std::string_view name, Json& value) override { put(name, value); }
    void field(std::string_view name, std::shared_ptr<const Json>& value) override {
        put(name, value ? *value : Json(nullptr));
    }
    // The declared class is not needed here: encodeRecord stores the record's own alias, so a
    // derived record keeps its real class.
    void record(std::string_view name, Record& value, const RecordClass&) override {
        put(name, value ? RecordSerializer::encodeRecord(*value) : Json(nullptr));
    }
    void records(std::string_view name, RecordList& value, const RecordClass& recordClass) override {
        put(name, RecordSerializer::encodeList(recordClass.alias(), value));
    }

private:
    // A name used twice overwrites the earlier value. The class alias lives in the same object, so
    // no field may be named "@class".
    void put(std::string_view name, Json value) { object_[std::string(name)] = std::move(value); }

    Json& object_;
};

// Declared ahead because the recursion is mutual: FieldReader calls these for nested records, and
// decodeRecordAt builds a FieldReader.
RecordSerializer::Record decodeRecordAt(const Json& value, const RecordClass& recordClass, int depth);
RecordSerializer::RecordList decodeListAt(const Json& value, const RecordClass& recordClass, int depth);

// Each overload assigns only after find() succeeds and the value passes its checks, so a missing
// field leaves the constructor's default in place.
class FieldReader final : public RecordFields {
public:
    FieldReader(const Json& object, int depth) : object_(object), depth_(depth) {}

    bool loading() const override { return true; }
    using RecordFields::field;
    void field(std::string_view name, bool& value) override {
        if (const Json* stored = find(name)) {
            if (!stored->is_boolean())
                fail(name);
            value = stored->get<bool>();
        }
    }
    void field(std::string_view name, int& value) override {
        if (const Json* stored = find(name)) {
            // Read at 64 bits first and then range-checked, so 3000000000 is refused instead of
            // wrapping to -1294967296.
            const std::int64_t wide = integer(name, *stored);
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
                fail(name);
            value = static_cast<int>(wide);
        }
    }
    void field(std::string_view name, std::int64_t& value) override {
        if (const Json* stored = find(name))
            value = integer(name, *stored);
    }
    void field(std::string_view name, double& value) override {
        if (const Json* stored = find(name)) {
            // Accepts integers too, so a stored 3 is read as 3.0.
            if (stored->is_number()) {
                value = stored->get<double>();
            } else if (stored->is_string()) {
                const auto& text = stored->get_ref<const std::string&>();
                if (text == "NaN") {
                    value = std::numeric_limits<double>::quiet_NaN();
                } else if (text == "Infinity") {
                    value = std::numeric_limits<double>::infinity();
                } else if (text == "-Infinity") {
                    value = -std::numeric_limits<double>::infinity();
                } else {
                    fail(name);
                }
            } else {
                fail(name);
            }
        }
    }
    void field(std::string_view name, std::string& value) override {
        if (const Json* stored = find(name)) {
            if (!stored->is_string())
                fail(name);
            value = stored->get<std::string>();
        }
    }
    void field(std::string_view name, std::optional<std::string>& value) override {
        if (const Json* stored = find(name)) {
            // A stored null clears the value even if the default holds text; a missing field would
            // keep that default.
            if (stored->is_null()) {
                value.reset();
            } else if (stored->is_string()) {
                value = stored->get<std::string>();
            } else {
                fail(name);
            }
        }
    }
    void field(std::string_view name, Json& value) override {
        if (const Json* stored = find(name))
            value = *stored;
    }
    void field(std::string_view name, std::shared_ptr<const Json>& value) override {
        if (const Json* stored = find(name)) {
            // A null pointer and a pointer to a JSON null are both written as null, so both come
            // back as a null pointer.
            value = stored->is_null() ? nullptr : std::make_shared<const Json>(*stored);
        }
    }
    void record(std::string_view name, Record& value, const RecordClass& recordClass) override {
        if (const Json* stored = find(name)) {
            // Each step into a nested record adds one to the depth, which is what lets MAX_DEPTH
            // stop the recursion.
            value = stored->is_null() ? nullptr : decodeRecordAt(*stored, recordClass, depth_ + 1);
        }
    }
    void records(std::string_view name, RecordList& value, const RecordClass& recordClass) override {
        if (const Json* stored = find(name))
            value = decodeListAt(*stored, recordClass, depth_ + 1);
    }

private:
    // Returns nullptr only for a missing name; a stored null gives a valid pointer to a null
    // value. The pointer refers into object_.
    const Json* find(std::string_view name) const {
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }

    // Checks the stored kind, not the numeric value: 1.0 is held as a floating-point number and is
    // refused.
    std::int64_t integer(std::string_view name, const Json& stored) const {
        if (!stored.is_number_integer())
            fail(name);
        // The parser keeps non-negative integers as unsigned. Without this test
        // 9223372036854775808 would convert to a negative number.
        if (stored.is_number_unsigned() &&
            stored.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            fail(name);
        }
        return stored.get<std::int64_t>();
    }

    [[noreturn]] static void fail(std::string_view name) {
        throw DecodeError("field \"" + std::string(name) + "\" has a value of the wrong type");
    }

    const Json& object_;
    int depth_;
};

// A class is registered by its first instance; one that was never built yet gets a
// throw-away instance here, so its records can be read before any was made.
void ensureRegistered(const RecordClass& recordClass) {
    if (!RecordSerializer::isRegistered(recordClass.alias()))
        recordClass.create()->destroy();
}

// Builds one record of the class its data names, which may be derived from recordClass. Only
// recordClass itself is registered on demand here, so a derived class must already be in the
// registry or its alias counts as unknown.
RecordSerializer::Record decodeRecordAt(const Json& value, const RecordClass& recordClass, int depth) {
    // The outermost record has depth 0, so depth 64 is still accepted and 65 is refused.
    if (depth > RecordSerializer::MAX_DEPTH)
        throw DecodeError("records nested too deeply");
    // Must come before create(), which finds nothing for an alias that is not yet registered.
    ensureRegistered(recordClass);
    if (!value.is_object())
        throw DecodeError("a record is not an object");
    auto alias = value.find(CLASS_KEY);
    if (alias == value.end() || !alias->is_string())
        throw DecodeError("a record has no class alias");
    const auto& aliasText = alias->get_ref<const std::string&>();
    RecordSerializer::Record record = RecordSerializer::create(aliasText);
    if (!record)
        throw DecodeError("unknown record class \"" + aliasText + "\"");
    // Tested before fields() runs, so no data is loaded into a record of an unsuitable class.
    if (!recordClass.isInstance(*record)) {
        throw DecodeError("record class \"" + aliasText + "\" is not a \"" + recordClass.alias() + "\"");
    }
    FieldReader reader(value, depth);
    // fields() asks for each value by name, so the order of the stored fields does not matter.
    record->fields(reader);
    return record;
}

RecordSerializer::RecordList decodeListAt(const Json& value, const RecordClass& recordClass, int depth) {
    if (depth > RecordSerializer::MAX_DEPTH)
        throw DecodeError("records nested too deeply");
    ensureRegistered(recordClass);
    if (!value.is_object())
        throw DecodeError("a record list is not an object");
    auto listAlias = value.find(LIST_KEY);
    auto items = value.find(ITEMS_KEY);
    if (listAlias == value.end() || !listAlias->is_string() || items == value.end() || !items->is_array()) {
        throw DecodeError("a record list lacks its class or its items");
    }
    // The list must have been written for this record class or one derived from it.
    RecordSerializer::Record probe = RecordSerializer::create(listAlias->get_ref<const std::string&>());
    // isInstance needs an object to test, so an instance is made from the alias just for this
    // check. It also makes an empty list of the wrong class fail.
    if (!probe || !recordClass.isInstance(*probe)) {
        throw DecodeError("a list of \"" + listAlias->get<std::string>() + "\" is not a list of \"" +
                          recordClass.alias() + "\"");
    }
    probe->destroy();
    RecordSerializer::RecordList records;
    records.reserve(items->size());
    // Items share the list's depth: a record at 0 holding a list gives both the list and its items
    // depth 1. Each item is checked against recordClass, not the list's alias. A null item or any
    // other bad one throws and discards the records already read.
    for (const Json& item : *items) records.push_back(decodeRecordAt(item, recordClass, depth));
    return records;
}

}  // namespace

bool RecordSerializer::registerClass(std::string_view alias, Factory factory) {
    auto& classes = registry();
    // Looked up first so that a taken alias leaves a trace; the existing factory stays in place.
    if (classes.find(alias) != classes.end()) {
        platform::system::trace("cache: record class alias \"" + std::string(alias) +
                                "\" is already registered");
        return false;
    }
    classes.emplace(std::string(alias), std::move(factory));
    return true;
}

bool RecordSerializer::isRegistered(std::string_view alias) {
    const auto& classes = registry();
    return classes.find(alias) != classes.end();
}

// Runs the factory on each call, so callers get whatever that factory makes for the alias.
RecordSerializer::Record RecordSerializer::create(std::string_view alias) {
    const auto& classes = registry();
    auto it = classes.find(alias);
    return it == classes.end() ? nullptr : it->second();
}

nlohmann::ordered_json RecordSerializer::encodeRecord(const CacheData& record) {
    Json object = Json::object();
    // Set before the fields so that the alias comes first in the ordered object.
    object[CLASS_KEY] = record.classAlias();
    FieldWriter writer(object);
    // NOTE: fields() binds by reference for both directions; the writer only reads
    // (loading() is false), so the record is not changed.
    const_cast<CacheData&>(record).fields(writer);
    return object;
}

// Null entries are left out, since decodeListAt would refuse them. A list of a, null, b is
// therefore written with two items, and positions can shift on reading.
nlohmann::ordered_json RecordSerializer::encodeList(const std::string& listAlias, const RecordList& records) {
    Json items = Json::array();
    for (const Record& record : records) {
        if (record)
            items.push_back(encodeRecord(*record));
    }
    Json list = Json::object();
    list[LIST_KEY] = listAlias;
    list[ITEMS_KEY] = std::move(items);
    return list;
}

std::string RecordSerializer::writeList(const RecordClass& recordClass, const RecordList& records) {
    // -1 selects compact output and false leaves non-ASCII characters unescaped. The replace
    // handler matters because the default one throws on invalid UTF-8.
    return encodeList(recordClass.alias(), records).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Starts at depth 0 and turns a DecodeError into an error result, so refused data does not reach
// the caller as an exception.
platform::Result<RecordSerializer::Record> RecordSerializer::decodeRecord(const nlohmann::ordered_json& value,
                                                                          const RecordClass& recordClass) {
    try {
        return decodeRecordAt(value, recordClass, 0);
    } catch (const DecodeError& error) {
        return platform::Error{0, error.what()};
    }
}

platform::Result<RecordSerializer::RecordList> RecordSerializer::decodeList(
    const nlohmann::ordered_json& value, const RecordClass& recordClass) {
    try {
        return decodeListAt(value, recordClass, 0);
    } catch (const DecodeError& error) {
        return platform::Error{0, error.what()};
    }
}

platform::Result<RecordSerializer::RecordList> RecordSerializer::readList(std::string_view text,
                                                                          const RecordClass& recordClass) {
    // The parser recurses once per level: a file nested that deeply would end the
    // process instead of being refused like any other damaged file.
    if (core::jsonNestsDeeperThan(text))
        return platform::Error{
            0, "the record list is nested deeper than " + std::to_string(core::MAX_JSON_DEPTH) + " levels"};
    // With exceptions switched off, a syntax error yields a discarded value, which the next check
    // turns into an error result.
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded())
        return platform::Error{0, "the record list is not valid JSON"};
    return decodeList(value, recordClass);
}

}  // namespace orvex::data::cache
