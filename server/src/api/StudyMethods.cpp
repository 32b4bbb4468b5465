#include "api/StudyMethods.h"

#include <memory>

#include "study/StudyRecorder.h"

namespace server::api {

namespace {

study::StudyUpload readUpload(const Params& params) {
    study::StudyUpload upload;
    upload.recordId = params.text("RecordId");
    upload.courseId = params.integer("CourseId");
    upload.topicId = params.integer("TopicId");
    upload.videoId = params.integer("VideoId");
    upload.playedSeconds = params.number("PlayedSeconds");
    upload.covered = params.has("Covered") ? params.numberPairs("Covered") : std::vector<std::array<double, 2>>{};
    upload.position = params.number("Position");
    upload.spanStart = params.integer("SpanStart");
    upload.spanEnd = params.integer("SpanEnd");
    return upload;
}

// Milliseconds as seconds with their fraction, exactly: 12500 is 12.5, 12000 is 12.
std::string secondsText(std::int64_t ms) {
    std::string text;
    json::JsonWriter::appendInteger(text, ms / 1000);
    if (std::int64_t fraction = ms % 1000; fraction != 0) {
        std::string digits = std::to_string(1000 + fraction).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

}  // namespace

void StudyMethods::addTo(MethodTable& table, ApiContext& context) {
    auto recorder = std::make_shared<study::StudyRecorder>(context.store, context.clock, context.calendar);

    table.add("Course/UploadStudyRecord", [recorder](ApiCall& call, MethodAnswer& answer) {
        std::int64_t user = call.requireUser();
        bool applied = recorder->upload(user, readUpload(call.params()));
        answer.data().beginObject().field("Applied", applied).endObject();
    });

    table.add("Course/GetLastViewing", [recorder](ApiCall& call, MethodAnswer& answer) {
        std::optional<std::int64_t> user = call.user();
        std::optional<store::LastViewing> viewing = user ? recorder->lastViewing(*user) : std::nullopt;
        json::JsonWriter& out = answer.data();
        out.beginObject().key("LastViewing");
        if (!viewing) {
            out.raw("null");
        } else {
            // VideoId as the play XML's movie id, a text, as the application keeps it.
            out.beginObject()
                .field("CourseId", viewing->courseId)
                .field("TopicId", viewing->topicId)
                .field("VideoId", std::to_string(viewing->videoId))
                .key("Position")
                .raw(secondsText(viewing->positionMs))
                .endObject();
        }
        out.endObject();
    });
}

}  // namespace server::api
