#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/MethodAnswer.h"
#include "api/Paging.h"
#include "api/PublicUrls.h"
#include "store/Store.h"

namespace server::api {

// The pages of the catalogue ("Course/GetCourse"), each written once as a guest's whole answer and
// kept while the course table stays as it was: store::Store::catalogueVersion, which the database
// itself bumps on every change to a course row, by whichever process, is read on every request
// before anything else. A pupil's own figures (CourseStudyedTime, WatchTime) are filled into a copy
// of the kept text; a pupil who has studied nothing gets the guest's answer itself.
class CataloguePages {
public:
    // Distinct pages kept at once; the application asks for one.
    static constexpr std::size_t MOST_PAGES = 16;

    CataloguePages(store::Store& store, const PublicUrls& urls) : store_(store), urls_(urls) {}

    void answer(const Paging& paging, std::optional<std::int64_t> user, MethodAnswer& answer);

private:
    struct Page {
        std::int64_t version = 0;
        std::shared_ptr<const std::string> whole;  // the guest's envelope
        std::size_t dataStart = 0;                 // its Data, from here to dataEnd
        std::size_t dataEnd = 0;
        std::vector<std::int64_t> courses;     // their ids, in the page's order
        std::vector<std::size_t> pupilFields;  // in whole: the offsets of each course's two figures
    };

    std::shared_ptr<const Page> page(const Paging& paging);
    std::shared_ptr<const Page> write(const Paging& paging, std::int64_t version);
    static void fill(const Page& page, const std::vector<store::CourseStudy>& studies, MethodAnswer& answer);

    store::Store& store_;
    const PublicUrls& urls_;
    std::mutex mutex_;
    std::map<std::pair<int, int>, std::shared_ptr<const Page>> pages_;  // by page number and size
};

}  // namespace server::api
