/*
 * Each record lists its fields once, in fields(), which pairs a JSON name with a reference to the
 * member. The names are part of the stored form, and the order of the calls is the order the tests
 * expect in the written text. The ALIAS of a class is the name under which it is written and found
 * again.
 */
#pragma once
// Record classes of the cache tests: one field of every kind the serialiser knows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvex/data/cache/CacheRecord.h"
#include "orvex/data/cache/RecordFields.h"

namespace tests {

// The record most tests use, covering the plain value kinds.
struct SampleRecord : orvex::data::cache::CacheRecord<SampleRecord> {
    static constexpr std::string_view ALIAS = "tests.cache::SampleRecord";

    int ID = 0;
    std::string name;
    bool active = false;
    std::int64_t stamp = 0;
    double score = 0;
    // An empty optional is written as null and reads back as empty.
    std::optional<std::string> version;
    int destroyed = 0;  // not a field: counts destroy() calls

    void fields(orvex::data::cache::RecordFields& f) override {
        f.field("ID", ID);
        f.field("name", name);
        f.field("active", active);
        f.field("stamp", stamp);
        f.field("score", score);
        f.field("version", version);
    }
    void destroy() override { ++destroyed; }
};

// A subclass: a list of SampleRecord may hold it, and it comes back as itself.
struct SampleChild : orvex::data::cache::CacheRecord<SampleChild, SampleRecord> {
    static constexpr std::string_view ALIAS = "tests.cache::SampleChild";

    std::string extra;

    void fields(orvex::data::cache::RecordFields& f) override {
        // The inherited fields come first. Without this call a SampleChild would be written and
        // read with "extra" alone.
        SampleRecord::fields(f);
        f.field("extra", extra);
    }
};

// Unrelated to SampleRecord, so a list of SampleRecord must refuse it.
struct OtherRecord : orvex::data::cache::CacheRecord<OtherRecord> {
    static constexpr std::string_view ALIAS = "tests.cache::OtherRecord";
    int value = 0;
    void fields(orvex::data::cache::RecordFields& f) override { f.field("value", value); }
};

// Records inside records, and JSON values.
struct HolderRecord : orvex::data::cache::CacheRecord<HolderRecord> {
    static constexpr std::string_view ALIAS = "tests.cache::HolderRecord";

    std::shared_ptr<SampleRecord> single;
    std::vector<std::shared_ptr<SampleRecord>> many;
    // A holder may hold another holder, which lets the tests build records of any depth.
    std::shared_ptr<HolderRecord> next;
    nlohmann::ordered_json data;
    // JSON behind a pointer can also be absent: null here is distinct from a JSON value.
    std::shared_ptr<const nlohmann::ordered_json> shared;

    void fields(orvex::data::cache::RecordFields& f) override {
        f.field("single", single);
        f.field("many", many);
        f.field("next", next);
        f.field("data", data);
        f.field("shared", shared);
    }
};

// Sets ID and name and leaves the other members at their defaults.
inline std::shared_ptr<SampleRecord> sample(int ID, std::string name) {
    auto record = std::make_shared<SampleRecord>();
    record->ID = ID;
    record->name = std::move(name);
    return record;
}

}  // namespace tests
