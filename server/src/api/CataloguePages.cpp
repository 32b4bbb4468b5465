/*
 * Answers catalogue requests from envelopes that are written once and shared between requests. A
 * request first gets its page, either from the map or freshly written, and then takes the whole
 * text or has one pupil's figures spliced into a copy. Writing records the offsets that splicing
 * later relies on, so write, fill and Answers::course must agree on the layout. The mutex guards
 * only the map, as pages are const once they are in it.
 */
#include "api/CataloguePages.h"

#include <unordered_map>

#include "api/Answers.h"
#include "api/Envelope.h"

namespace server::api {

void CataloguePages::answer(const Paging& paging, std::optional<std::int64_t> user, MethodAnswer& answer) {
    std::shared_ptr<const Page> kept = page(paging);
    if (user) {
        std::vector<store::CourseStudy> studies = store_.courseStudies(*user);
        if (!studies.empty()) {
            fill(*kept, studies, answer);
            return;
        }
    }
    answer.keep(kept->whole);
}

std::shared_ptr<const CataloguePages::Page> CataloguePages::page(const Paging& paging) {
    // Read before the rows: a page is never labelled with a version newer than what it shows.
    std::int64_t version = store_.catalogueVersion();
    std::pair<int, int> key{paging.number, paging.size};
    {
        std::lock_guard lock(mutex_);
        if (auto found = pages_.find(key); found != pages_.end() && found->second->version == version) {
            return found->second;
        }
    }
    // Written outside the lock, so that reading the store does not hold up other requests. Two
    // threads may write the same page at once; the later one simply replaces the earlier.
    std::shared_ptr<const Page> page = write(paging, version);
    std::lock_guard lock(mutex_);
    // Room is needed only for a new key, not when an outdated page is replaced. The entry dropped
    // is the first in key order, so the lowest page number, not the oldest. Requests still using
    // it hold their own shared pointer.
    if (pages_.size() >= MOST_PAGES && pages_.find(key) == pages_.end()) {
        pages_.erase(pages_.begin());
    }
    pages_[key] = page;
    return page;
}

std::shared_ptr<const CataloguePages::Page> CataloguePages::write(const Paging& paging,
                                                                  std::int64_t version) {
    // Read without a pupil, so both figures of each course are expected to be a single "0", which
    // fill skips as exactly one character.
    std::vector<store::CourseRecord> courses = store_.courses(std::nullopt, paging.offset(), paging.size);
    int total = store_.courseCount();
    auto page = std::make_shared<Page>();
    page->version = version;
    std::string text(Envelope::SUCCESS_HEAD);
    text.reserve(courses.size() * 400 + 256);  // about what a course takes, so the text seldom moves
    page->dataStart = text.size();
    json::JsonWriter out(text);
    out.beginObject().key("MyCourseList").beginArray();
    for (const store::CourseRecord& course : courses) {
        Answers::course(out, course, urls_, &page->pupilFields);
        page->courses.push_back(course.id);
    }
    out.endArray()
        .field("TotalCount", total)
        .field("PageNumber", paging.number)
        .field("PageSize", paging.size)
        .endObject();
    page->dataEnd = text.size();
    text += Envelope::SUCCESS_TAIL;
    page->whole = std::make_shared<const std::string>(std::move(text));
    return page;
}

void CataloguePages::fill(const Page& page, const std::vector<store::CourseStudy>& studies,
                          MethodAnswer& answer) {
    std::unordered_map<std::int64_t, const store::CourseStudy*> byCourse;
    for (const store::CourseStudy& study : studies) {
        byCourse.emplace(study.courseId, &study);
    }
    // The guest's text with the pupil's figures in place of its zeros.
    std::string_view whole = *page.whole;
    json::JsonWriter& out = answer.data();
    out.raw({});  // the Data value begins; its text follows in pieces
    std::size_t copied = page.dataStart;
    std::string number;
    for (std::size_t i = 0; i < page.courses.size(); ++i) {
        auto found = byCourse.find(page.courses[i]);
        if (found == byCourse.end()) {
            continue;
        }
        const std::int64_t figures[] = {found->second->seconds, found->second->visits};
        for (std::size_t f = 0; f < 2; ++f) {
            // Course i owns the offsets 2i and 2i + 1, so for the third course 4 is its study time
            // and 5 its visits.
            std::size_t at = page.pupilFields[2 * i + f];
            // With copied at 100 and the figure at 140, this copies characters 100 to 139, and
            // copied then moves to 141. Courses left out above keep their zeros as part of the
            // next piece.
            out.continueRaw(whole.substr(copied, at - copied));
            number.clear();
            json::JsonWriter::appendInteger(number, figures[f]);
            out.continueRaw(number);
            copied = at + 1;  // the guest's "0"
        }
    }
    // Stops at dataEnd because the dispatcher adds the envelope's tail itself.
    out.continueRaw(whole.substr(copied, page.dataEnd - copied));
}

}  // namespace server::api
