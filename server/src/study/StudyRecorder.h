#pragma once

#include <cstdint>
#include <optional>

#include "store/Store.h"
#include "study/StudyUpload.h"
#include "util/Calendar.h"
#include "util/Clock.h"

namespace server::study {

// A pupil's learning record: applies the uploads of the application's recorder to the pupil's
// figures, each upload once, and tells where the pupil last watched.
class StudyRecorder {
public:
    // A lesson attended: a calendar day on which the pupil played this much of a course.
    static constexpr std::int64_t LESSON_MS = 60'000;

    StudyRecorder(store::Store& store, const util::Clock& clock, const util::Calendar& calendar)
        : store_(store), clock_(clock), calendar_(calendar) {}

    // Applies the upload to the pupil's figures in one transaction with its record id: true, or
    // false when that record id was applied before (and nothing changes). An upload for a course,
    // topic or video that do not exist or do not belong together, or with impossible figures
    // (UploadCheck), is refused with util::Refusal and changes nothing.
    bool upload(std::int64_t userId, const StudyUpload& upload);

    std::optional<store::LastViewing> lastViewing(std::int64_t userId) { return store_.lastViewing(userId); }

private:
    // The video's length; refuses when the course, topic and video are not one another's.
    double videoLength(const StudyUpload& upload);

    store::Store& store_;
    const util::Clock& clock_;
    const util::Calendar& calendar_;
};

}  // namespace server::study
