#pragma once
// The fields of a record, by name, for the record serialiser.
//
// A record's fields() calls field() once per persisted field, in a fixed order:
//
//   void ConfigData::fields(RecordFields& f) {
//       f.field("currentCourseID", currentCourseID);
//       f.field("userChecked", userChecked);
//   }
//
// When saving, the visitor reads each value; when loading, it assigns the stored
// value (a field missing from the stored record keeps its current value, so
// records written before a field existed still load).

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvex/data/cache/CacheData.h"
#include "orvex/data/cache/RecordClass.h"

namespace orvex::data::cache {

class RecordFields {
public:
    using Record = std::shared_ptr<CacheData>;
    using RecordList = std::vector<Record>;

    virtual ~RecordFields() = default;

    // True when the visitor assigns stored values, false when it only reads them.
    virtual bool loading() const = 0;

    virtual void field(std::string_view name, bool& value) = 0;
    virtual void field(std::string_view name, int& value) = 0;
    virtual void field(std::string_view name, std::int64_t& value) = 0;
    virtual void field(std::string_view name, double& value) = 0;
    virtual void field(std::string_view name, std::string& value) = 0;
    // A text that may be none (none is stored as null).
    virtual void field(std::string_view name, std::optional<std::string>& value) = 0;
    virtual void field(std::string_view name, nlohmann::ordered_json& value) = 0;
    // A JSON value shared with other holders; null pointer is stored as null.
    virtual void field(std::string_view name, std::shared_ptr<const nlohmann::ordered_json>& value) = 0;

    // A nested record (or none) of recordClass or a class derived from it.
    virtual void record(std::string_view name, Record& value, const RecordClass& recordClass) = 0;
    // A list of records, typed to recordClass like a table's list.
    virtual void records(std::string_view name, RecordList& value, const RecordClass& recordClass) = 0;

    template <class T>
    requires std::derived_from<T, CacheData>
    void field(std::string_view name, std::shared_ptr<T>& value) {
        Record base = value;
        record(name, base, RecordClass::of<T>());
        if (loading())
            value = std::dynamic_pointer_cast<T>(base);
    }

    template <class T>
    requires std::derived_from<T, CacheData>
    void field(std::string_view name, std::vector<std::shared_ptr<T>>& value) {
        RecordList base(value.begin(), value.end());
        records(name, base, RecordClass::of<T>());
        if (!loading())
            return;
        value.clear();
        value.reserve(base.size());
        for (auto& item : base) value.push_back(std::dynamic_pointer_cast<T>(item));
    }
};

}  // namespace orvex::data::cache
