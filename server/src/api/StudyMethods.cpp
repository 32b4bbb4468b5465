#include "api/StudyMethods.h"

#include <memory>

#include "api/BadRequest.h"
#include "study/StudyRecorder.h"
#include "util/Refusal.h"

namespace server::api {

namespace {

constexpr const char* UNREADABLE = "学习记录格式错误";
constexpr const char* NO_VIDEO = "视频不存在";

// The field under the name the application sends, or under the other spelling it is also taken by.
std::string_view spelled(const Params& params, std::string_view sent, std::string_view other) {
    return params.has(sent) || !params.has(other) ? sent : other;
}

// The movie id of the play XML, a text (or a number); one that is no number names no video here.
std::int64_t videoId(const Params& params, std::string_view key) {
    try {
        return params.integer(key);
    } catch (const BadRequest&) {
        if (params.has(key)) {
            throw util::Refusal(NO_VIDEO);
        }
        throw;
    }
}

study::StudyUpload readUpload(const Params& params) {
    study::StudyUpload upload;
    // An upload answered State 2 stays in the application's journal and is sent again before any
    // later one: a record that can never be read would hold back all of them. It is refused instead.
    try {
        upload.recordId = params.text(spelled(params, "RecordID", "RecordId"));
        upload.courseId = params.integer(spelled(params, "CourseID", "CourseId"));
        upload.topicId = params.integer(spelled(params, "TopicID", "TopicId"));
        upload.videoId = videoId(params, spelled(params, "VideoID", "VideoId"));
        upload.playedSeconds = params.number("PlayedSeconds");
        std::string_view covered = spelled(params, "CoveredRanges", "Covered");
        if (params.has(covered)) {
            upload.covered = params.numberPairs(covered);
        }
        upload.position = params.number("Position");
        upload.spanStart = params.integer("SpanStart");
        upload.spanEnd = params.integer("SpanEnd");
    } catch (const BadRequest&) {
        throw util::Refusal(UNREADABLE);
    }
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
