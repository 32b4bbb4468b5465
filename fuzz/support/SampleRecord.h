#pragma once
// A record class with a field of every kind the serialiser knows, a nested record and a
// record list, so that decoding can be fuzzed over all of them (the application's own
// record classes use a few kinds only).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvex/data/cache/CacheRecord.h"
#include "orvex/data/cache/RecordFields.h"

namespace fuzz::support {

class SampleRecord : public orvex::data::cache::CacheRecord<SampleRecord> {
public:
    static constexpr std::string_view ALIAS = "fuzz.support::SampleRecord";

    bool flag = false;
    int count = 0;
    std::int64_t big = 0;
    double ratio = 0;
    std::string text;
    std::optional<std::string> maybe;
    nlohmann::ordered_json json;
    std::shared_ptr<const nlohmann::ordered_json> shared;
    std::shared_ptr<SampleRecord> child;
    std::vector<std::shared_ptr<SampleRecord>> children;

    void fields(orvex::data::cache::RecordFields& fields) override;
};

}  // namespace fuzz::support
