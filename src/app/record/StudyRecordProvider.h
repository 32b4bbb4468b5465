#pragma once
// The provider of "Course/UploadStudyRecord", sending one record at a time without
// troubling the pupil: unlike a page's call it sends no "dat1"/"dat2" (the busy prompt
// neither shows nor blocks input), stays out of the in-flight list (a slow upload never
// holds the screen locked), and a failure reaches its caller instead of "nterr1" (no error
// page while a video plays). The request itself is the framework's JSONService.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "orvex/data/provider/DataProvider.h"

namespace orvex::data::provider::JSON {
class JSONService;
}

namespace app::record {

class StudyRecordProvider : public orvex::data::provider::DataProvider {
public:
    static constexpr const char* NAME = "uploadStudyRecord";
    static constexpr const char* METHOD = "Course/UploadStudyRecord";

    // answer: the delivered envelope (any State but 2), or null with the failure's text
    // (transport, empty or invalid body, State 2).
    using Done = std::function<void(const orvex::data::provider::Answer& answer, const std::string& failure)>;

    // A provider with the name and method above, owned by its caller; or of another upload that
    // is to be sent as quietly (the notebook's practice results).
    static std::shared_ptr<StudyRecordProvider> create(const char* name = NAME, const char* method = METHOD);

    // False while a record is on its way.
    bool send(const nlohmann::ordered_json& parameters, Done done);
    bool sending() const { return service_ != nullptr; }
    // Stops the call on its way; its Done is not called.
    void abort();

    bool adapterInputData(const orvex::data::provider::Answer& answer,
                          const orvex::data::provider::Receiver& receiver, bool fromCache) override;
    void inputError(const std::string& text, const std::string& method) override;

private:
    void finish(const orvex::data::provider::Answer& answer, const std::string& failure);

    std::shared_ptr<orvex::data::provider::JSON::JSONService> service_;
    Done done_;
};

}  // namespace app::record
