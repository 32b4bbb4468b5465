#pragma once
// One worked example of the schedule "exm": due at `time` seconds into the movie
// `movieID`; `questionID` is sent to "Course/GetSampleQuestion".

#include <string>
#include <string_view>

#include "orvex/data/cache/CacheRecord.h"
#include "orvex/data/cache/RecordFields.h"

namespace pages::theater::data {

class ExampleData final : public orvex::data::cache::CacheRecord<ExampleData> {
public:
    static constexpr std::string_view ALIAS = "pages.theater.data::ExampleData";

    std::string movieID;
    int questionID = 0;
    int time = 0;  // whole seconds from the start of the movie

    void fields(orvex::data::cache::RecordFields& fields) override;
};

}  // namespace pages::theater::data
