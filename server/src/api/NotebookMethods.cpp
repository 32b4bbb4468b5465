/*
 * Registers the notebook handlers, each of which calls requireUser first and passes that user to
 * its notebook or store call. Changes and due entries go through context.notebook, while plain
 * lists are read from context.store. The two paged lists share entryPage, so their answers have
 * the same form. The context is held by reference and must outlive the table.
 */
#include "api/NotebookMethods.h"

#include "api/Answers.h"
#include "api/Paging.h"
#include "util/Refusal.h"

namespace server::api {

namespace {

// One page of a pupil's entries and how many there are in all.
void entryPage(json::JsonWriter& out, const std::vector<store::NotebookRecord>& entries, int totalCount,
               const ApiContext& context) {
    out.beginObject().key("Item").beginArray();
    for (const store::NotebookRecord& entry : entries) {
        Answers::notebookEntry(out, entry, context.urls, context.calendar);
    }
    // The total comes from the caller because the entries are one page: with 70 entries and a page
    // size of 50, the second page lists 20 and still reports 70.
    out.endArray().field("TotalCount", totalCount).endObject();
}

}  // namespace

void NotebookMethods::addTo(MethodTable& table, ApiContext& context) {
    table.add("Course/UploadErrorQuestion", [&context](ApiCall& call, MethodAnswer& answer) {
        std::int64_t user = call.requireUser();
        const Params& params = call.params();
        // CreateType and Result are always 0 and -1 (a wrong answer in a challenge): the call itself
        // is what matters, so they are read only to reject malformed values.
        params.integerOr("CreateType", 0);
        params.integerOr("Result", -1);
        auto added = context.notebook.add(user, params.integer("CourseID"), params.integer("TopicID"),
                                          params.integer("ExerciseID"));
        answer.data()
            .beginObject()
            .field("ErrorId", added.entryId)
            .field("Repeated", added.repeated)
            .endObject();
    });

    table.add("Course/GetErrorCourseInfo", [&context](ApiCall& call, MethodAnswer& answer) {
        std::int64_t user = call.requireUser();
        json::JsonWriter& out = answer.data();
        out.beginArray();
        // A pupil without entries gets an empty array, not a refusal.
        for (const store::NotebookCourse& course : context.store.notebookCourses(user)) {
            Answers::notebookCourse(out, course);
        }
        out.endArray();
    });

    table.add("Course/GetCourseErrorQuestionInfo", [&context](ApiCall& call, MethodAnswer& answer) {
        std::int64_t user = call.requireUser();
        std::int64_t courseId = call.params().integerOr("CourseId", -1);
        // A missing or negative CourseId becomes no course at all, while 0 is still passed on as
        // an id.
        std::optional<std::int64_t> course = courseId < 0 ? std::nullopt : std::optional(courseId);
        Paging paging = Paging::from(call.params(), 50);
        auto entries = context.store.notebook(user, course, paging.offset(), paging.size);
        // The count takes the same user and course as the list above; if the two differed,
        // TotalCount would no longer match the pages.
        entryPage(answer.data(), entries, context.store.notebookCount(user, course), context);
    });

    table.add("Course/GetPracticeErrorQuestion", [&context](ApiCall& call, MethodAnswer& answer) {
        std::int64_t user = call.requireUser();
        // Without a PageSize this list uses the largest page, 1000 entries, where the course list
        // above uses 50.
        Paging paging = Paging::from(call.params(), Paging::LARGEST_PAGE);
        auto due = context.notebook.due(user, paging.offset(), paging.size);
        entryPage(answer.data(), due.entries, due.totalCount, context);
    });

    table.add("Course/GetErrorQuestionDetail", [&context](ApiCall& call, MethodAnswer& answer) {
        std::int64_t user = call.requireUser();
        // The entry has to come first, since its exerciseId is the key for the exercise lookup. An
        // entry whose exercise is no longer found is refused before anything is written.
        store::NotebookRecord entry = context.notebook.practise(user, call.params().integer("errorId"));
        auto exercise = context.store.exercise(entry.exerciseId);
        if (!exercise) {
            throw util::Refusal("错题不存在");
        }
        Answers::notebookDetail(answer.data(), entry, *exercise, context.urls, context.calendar);
    });
}

}  // namespace server::api
