/*
 * Turns the exam elements of a video play XML into a flat list of records and searches it by
 * linear scan. parseExamples empties the table and walks the root's children in order, storing
 * with each example the ID of its movie and the second it is due. Records keep document order, so
 * findExample returns the first match in the document, which need not be the earliest in time.
 */
#include "pages/theater/data/ExampleTable.h"

#include <algorithm>
#include <cmath>

#include "orvex/data/cache/DataCache.h"
#include "pages/theater/data/VideoPlayXml.h"

namespace pages::theater::data {

using orvex::data::cache::RecordClass;

namespace {

bool isElement(pugi::xml_node node, std::string_view name) {
    return node.type() == pugi::node_element && name == node.name();
}

}  // namespace

ExampleTable::ExampleTable(const std::string& name) : CacheTable(name, RecordClass::of<ExampleData>()) {}

ExampleTable::ExampleTable(const std::string& name, const std::filesystem::path& folder)
    : CacheTable(name, RecordClass::of<ExampleData>(), folder) {}

ExampleTable* ExampleTable::instance() {
    return orvex::data::cache::DataCache::instance().getTable<ExampleTable>(NAME);
}

// A time of 95500 gives 95; with a movie duration of 60 the result is 60, and with a duration of
// -5 it is 0. A time of -2500 gives -2 and so 0.
int ExampleTable::examTime(pugi::xml_node exam, pugi::xml_node movie) {
    double milliseconds = VideoPlayXml::number(exam.attribute("time"));
    if (std::isnan(milliseconds))
        return 0;
    int seconds = VideoPlayXml::integer(milliseconds / 1000);
    if (seconds < 0)
        return 0;
    // A duration that is not a number compares false, as any comparison with NaN.
    double duration = VideoPlayXml::number(movie.attribute("duration"));
    // A negative duration would put the example before the movie's start: 0 then.
    if (seconds > duration)
        return std::max(0, VideoPlayXml::integer(duration));
    return seconds;
}

void ExampleTable::append(pugi::xml_node movie, pugi::xml_node exam, int time) {
    auto example = std::make_shared<ExampleData>();
    example->movieID = movie.attribute("id").value();
    example->questionID = VideoPlayXml::integer(exam.attribute("id"));
    example->time = time;
    push(std::move(example));
}

void ExampleTable::parseExamples(const std::vector<pugi::xml_node>& children) {
    erase();
    for (std::size_t i = 0; i < children.size(); ++i) {
        pugi::xml_node child = children[i];
        if (isElement(child, VideoPlayXml::MOVIE)) {
            for (pugi::xml_node exam : child.children())
                if (isElement(exam, VideoPlayXml::EXAM))
                    append(child, exam, examTime(exam, child));
        } else if (isElement(child, VideoPlayXml::INTERVAL)) {
            pugi::xml_node movie;
            // An empty node tests false, so the search stops at the first movie found. Of two
            // intervals in a row before movie "a", both give their examples to "a", and these
            // stand in the table before the movie's own.
            for (std::size_t j = i + 1; j < children.size() && !movie; ++j)
                if (isElement(children[j], VideoPlayXml::MOVIE))
                    movie = children[j];
            if (!movie)
                continue;
            for (pugi::xml_node exam : child.children())
                if (isElement(exam, VideoPlayXml::EXAM))
                    append(movie, exam, 0);
        }
    }
}

// Because both ends count, neighbouring ranges that share an end both match: an example at 10 is
// found for 5 to 10 and again for 10 to 15.
ExampleTable::Example ExampleTable::findExample(std::string_view movieID, double from, double to) const {
    for (std::size_t i = 0; i < length(); ++i) {
        auto example = at<ExampleData>(i);
        if (example && example->movieID == movieID && from <= example->time && example->time <= to)
            return example;
    }
    return nullptr;
}

std::vector<ExampleTable::Example> ExampleTable::gatherExamples(std::string_view movieID) const {
    std::vector<Example> found;
    for (std::size_t i = 0; i < length(); ++i) {
        auto example = at<ExampleData>(i);
        if (example && example->movieID == movieID)
            found.push_back(std::move(example));
    }
    return found;
}

void ExampleTable::destroy() {
    // Needed besides the base call because this reference is held apart from the records.
    currentExample_.reset();
    CacheTable::destroy();
}

}  // namespace pages::theater::data
