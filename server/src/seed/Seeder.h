#pragma once

#include "auth/Accounts.h"
#include "seed/Catalogue.h"
#include "seed/MediaJobs.h"
#include "store/Store.h"
#include "util/Calendar.h"
#include "util/Clock.h"

namespace server::seed {

// Writes a catalogue into an empty database (one transaction) and lists the media files its rows
// name. Media paths follow the ids:
//   covers/course-<id>.png
//   videos/course<c>-topic<t>-video<v>-{low,medium,high}.mp4  (names unique across the catalogue: a
//                                                              downloaded video is stored by its name)
//   exercises/<id>/q.png, "q (2).png", "q (3).png", key.png, analysis.png
// The pages of a worked example after the first are named as the application derives them from the
// first page's address: " (n)" before the extension.
class Seeder {
public:
    Seeder(store::Store& store, auth::Accounts& accounts, const util::Clock& clock,
           const util::Calendar& calendar)
        : store_(store), accounts_(accounts), clock_(clock), calendar_(calendar) {}

    struct Result {
        MediaJobs jobs;
        int courses = 0;
        int topics = 0;
        int videos = 0;
        int exercises = 0;
        int notebookEntries = 0;
    };
    Result seed(const Catalogue& catalogue);

    // "q.png" for page 1, "q (2).png" for page 2, ...
    static std::string pageName(int page);

private:
    struct Seeded;
    void seedCourse(const Catalogue::Course& course, int position, Seeded& seeded, Result& result);
    void seedPupil(const Catalogue::Pupil& pupil, const Seeded& seeded, Result& result);

    store::Store& store_;
    auth::Accounts& accounts_;
    const util::Clock& clock_;
    const util::Calendar& calendar_;
};

}  // namespace server::seed
