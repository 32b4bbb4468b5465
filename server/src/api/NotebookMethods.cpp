/*
 * Registers the handlers of the notebook of wrongly answered questions: adding an entry, listing
 * the courses, two paged lists and the detail of one entry. Each handler first calls requireUser,
 * so a guest is refused before any parameter is read, and the id it returns limits the work to
 * that pupil. Lists and counts come straight from the store, while adding, practising and the
 * current day go through the notebook object.
 */
#include "api/NotebookMethods.h"

#include "api/Answers.h"
#include "api/Paging.h"
#include "util/Refusal.h"

namespace server::api {

using nlohmann::ordered_json;

namespace {

// One page of a pupil's entries and how many there are in all.
ordered_json entryPage(const std::vector<store::NotebookRecord>& entries, int totalCount,
                       const ApiContext& context) {
    // A page without entries answers an empty array next to the total, not null.
    ordered_json items = ordered_json::array();
    for (const store::NotebookRecord& entry : entries) {
        items.push_back(Answers::notebookEntry(entry, context.urls, context.calendar));
    }
    ordered_json data;
    data["Item"] = std::move(items);
    data["TotalCount"] = totalCount;
    return data;
}

}  // namespace

void NotebookMethods::addTo(MethodTable& table, ApiContext& context) {
    table.add("Course/UploadErrorQuestion", [&context](ApiCall& call) {
        std::int64_t user = call.requireUser();
        const Params& params = call.params();
        // CreateType and Result are always 0 and -1 (a wrong answer in a challenge): the call itself
        // is what matters, so they are read only to reject malformed values.
        params.integerOr("CreateType", 0);
        // The returned value is dropped on purpose; see above.
        params.integerOr("Result", -1);
        auto added = context.notebook.add(user, params.integer("CourseID"), params.integer("TopicID"),
                                          params.integer("ExerciseID"));
        ordered_json data;
        // The id is answered for a repeated question as well, with the flag beside it telling the
        // two cases apart.
        data["ErrorId"] = added.entryId;
        data["Repeated"] = added.repeated;
        return data;
    });

    table.add("Course/GetErrorCourseInfo", [&context](ApiCall& call) {
        std::int64_t user = call.requireUser();
        ordered_json list = ordered_json::array();
        for (const store::NotebookCourse& course : context.store.notebookCourses(user)) {
            list.push_back(Answers::notebookCourse(course));
        }
        // Data is the bare array here, without an object around it or a total as in the paged
        // lists.
        return list;
    });

    table.add("Course/GetCourseErrorQuestionInfo", [&context](ApiCall& call) {
        std::int64_t user = call.requireUser();
        std::int64_t courseId = call.params().integerOr("CourseId", -1);
        // A missing or negative CourseId means no course filter: -1 gives nullopt, while 0 and
        // above select that one course.
        std::optional<std::int64_t> course = courseId < 0 ? std::nullopt : std::optional(courseId);
        Paging paging = Paging::from(call.params(), 50);
        auto entries = context.store.notebook(user, course, paging.offset(), paging.size);
        // The count takes the same pupil and course filter as the page; were they to differ, the
        // total would not match the entries listed.
        return entryPage(entries, context.store.notebookCount(user, course), context);
    });

    table.add("Course/GetPracticeErrorQuestion", [&context](ApiCall& call) {
        std::int64_t user = call.requireUser();
        Paging paging = Paging::from(call.params(), Paging::LARGEST_PAGE);
        // Read once and used for both the page and the count, so that the two agree on what is due
        // even when midnight passes between the queries.
        std::int64_t today = context.notebook.today();
        auto entries = context.store.dueNotebook(user, today, paging.offset(), paging.size);
        return entryPage(entries, context.store.dueCount(user, today), context);
    });

    table.add("Course/GetErrorQuestionDetail", [&context](ApiCall& call) {
        std::int64_t user = call.requireUser();
        // Goes through the notebook's practise instead of a plain store read, and the answer shows
        // the entry it returns. It has to come first, because the exercise to load is known only
        // from that entry.
        store::NotebookRecord entry = context.notebook.practise(user, call.params().integer("errorId"));
        auto exercise = context.store.exercise(entry.exerciseId);
        // The entry holds only the exercise's id, so the exercise itself may not be found;
        // dereferencing the empty optional below would be undefined.
        if (!exercise) {
            throw util::Refusal("错题不存在");
        }
        return Answers::notebookDetail(entry, *exercise, context.urls, context.calendar);
    });
}

}  // namespace server::api
