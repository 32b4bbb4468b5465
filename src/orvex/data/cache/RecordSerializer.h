#pragma once
// The typed-record serialiser: a registry of record classes by alias, and the
// encoding of a record list that keeps each record's class alias and field names.
//
// Encoding: UTF-8 JSON text, written compactly, fields in the order fields() names them.
//
//   list    {"@list":"<alias of the list's record class>","items":[record,...]}
//   record  {"@class":"<alias>","<field>":value,...}
//   value   bool | integer | number | text | null | any JSON (JSON fields) |
//           record or null (record fields) | list (record list fields)
//
// A double that is not finite is written as the text "NaN", "Infinity" or "-Infinity".
// A text that is not valid UTF-8 has its bad bytes replaced by U+FFFD when written.
// Reading is driven by the fields() of the class named in "@class": a stored field
// the class does not name is ignored, a field the record lacks keeps its default, and
// a value of the wrong type, an unknown alias, a record not of the list's class, or a
// text nested deeper than orvex::core::MAX_JSON_DEPTH (refused before parsing) fails
// the whole decode.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvex/data/cache/CacheData.h"
#include "orvex/data/cache/RecordClass.h"
#include "platform/Result.h"

namespace orvex::data::cache {

class RecordSerializer {
public:
    using Record = std::shared_ptr<CacheData>;
    using RecordList = std::vector<Record>;
    using Factory = std::function<Record()>;

    // Nesting of records within records beyond this depth fails a decode.
    static constexpr int MAX_DEPTH = 64;

    RecordSerializer() = delete;

    // First registration of an alias wins; another factory for a taken alias is refused
    // with a trace (two classes claiming one alias is a programming fault).
    static bool registerClass(std::string_view alias, Factory factory);
    static bool isRegistered(std::string_view alias);
    // A new record of the registered class, or nullptr for an unknown alias.
    static Record create(std::string_view alias);

    static nlohmann::ordered_json encodeRecord(const CacheData& record);
    static nlohmann::ordered_json encodeList(const std::string& listAlias, const RecordList& records);
    // The list as compact JSON text (the payload of a table file before compression).
    static std::string writeList(const RecordClass& recordClass, const RecordList& records);

    static platform::Result<Record> decodeRecord(const nlohmann::ordered_json& value,
                                                 const RecordClass& recordClass);
    static platform::Result<RecordList> decodeList(const nlohmann::ordered_json& value,
                                                   const RecordClass& recordClass);
    static platform::Result<RecordList> readList(std::string_view text, const RecordClass& recordClass);
};

}  // namespace orvex::data::cache
