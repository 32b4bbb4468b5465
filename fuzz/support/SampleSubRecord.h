#pragma once
// A subclass of SampleRecord: lists and nested fields of SampleRecord accept it.

#include <string>
#include <string_view>

#include "orvex/data/cache/CacheRecord.h"
#include "orvex/data/cache/RecordFields.h"
#include "support/SampleRecord.h"

namespace fuzz::support {

class SampleSubRecord : public orvex::data::cache::CacheRecord<SampleSubRecord, SampleRecord> {
public:
    static constexpr std::string_view ALIAS = "fuzz.support::SampleSubRecord";

    std::string extra;

    void fields(orvex::data::cache::RecordFields& fields) override;
};

}  // namespace fuzz::support
