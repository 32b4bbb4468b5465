/*
 * Takes a pupil's practice result, hands it to context.notebook together with the upload id, and
 * answers from the entry that comes back. Both helpers throw BadRequest on values outside their
 * range, so the notebook receives checked values. The context is held by reference and must
 * outlive the table.
 */
#include "api/PracticeResultMethod.h"

#include "api/Answers.h"
#include "api/BadRequest.h"
#include "notebook/RevisionScheduler.h"

namespace server::api {

namespace {

notebook::PracticeResult practiceResult(const Params& params) {
    std::int64_t value = params.integer("Result");
    switch (value) {
        case 0:
            return notebook::PracticeResult::Wrong;
        case 1:
            return notebook::PracticeResult::Right;
        case 2:
            return notebook::PracticeResult::Partly;
        default:
            // Rejecting other numbers here means that no value without a matching PracticeResult
            // gets further.
            throw BadRequest("Result 只能是 0（错）、1（对）或 2（部分对）");
    }
}

std::string uploadId(const Params& params) {
    std::string id = params.text("UploadId");
    if (id.empty() || id.size() > PracticeResultMethod::LONGEST_UPLOAD_ID) {
        throw BadRequest("UploadId 应为 1 到 64 个字符");
    }
    return id;
}

}  // namespace

void PracticeResultMethod::addTo(MethodTable& table, ApiContext& context) {
    table.add("Course/UploadPracticeResult", [&context](ApiCall& call, MethodAnswer& answer) {
        std::int64_t user = call.requireUser();
        const Params& params = call.params();
        std::int64_t entryId = params.integer("ErrorId");
        notebook::PracticeResult result = practiceResult(params);
        // uploadId is evaluated as an argument, before the call itself, so a bad id throws while
        // nothing has been recorded yet.
        auto applied = context.notebook.recordResult(user, entryId, result, uploadId(params));
        const store::NotebookRecord& entry = applied.entry;
        answer.data()
            .beginObject()
            .field("ErrorId", entry.id)
            .field("PracticeNumber", entry.practiceCount)
            .field("PracticeTime", Answers::practiceTime(entry, context.calendar))
            .field("NextPracticeTime", util::Calendar::dayText(entry.dueDay))
            .field("Repeated", applied.repeated)
            .endObject();
    });
}

}  // namespace server::api
