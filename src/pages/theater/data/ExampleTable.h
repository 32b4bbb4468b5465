#pragma once
// The example schedule "exm": the worked examples of the video play XML last read,
// in document order, and the current example (the one on screen), a reference that
// is not a record and outlives a rebuild of the schedule.
//
// parseExamples walks the root's children:
//   movie ...... each `exam` child is due at its `time` (milliseconds) in whole seconds,
//                truncated toward zero, held to 0 .. the movie's duration (0 when that
//                is negative)
//   interval ... each `exam` child is due at second 0 of the first movie after it;
//                with no movie after it, its examples are dropped
//   other ...... skipped
// Rebuilt at every video start; never saved.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "orvex/data/cache/CacheTable.h"
#include "pages/theater/data/ExampleData.h"

namespace pages::theater::data {

class ExampleTable : public orvex::data::cache::CacheTable {
public:
    static constexpr const char* NAME = "exm";

    using Example = std::shared_ptr<ExampleData>;

    explicit ExampleTable(const std::string& name);
    // A table in a folder of its own (tests, tools).
    ExampleTable(const std::string& name, const std::filesystem::path& folder);

    // The table of the process, created on first use.
    static ExampleTable* instance();

    // children: every child node of the root of one video play XML, in document order.
    void parseExamples(const std::vector<pugi::xml_node>& children);

    // The first example of that movie with from <= time <= to (both ends included).
    Example findExample(std::string_view movieID, double from, double to) const;
    // Every example of that movie, in table order.
    std::vector<Example> gatherExamples(std::string_view movieID) const;

    void setCurrentExample(Example example) { currentExample_ = std::move(example); }
    Example getCurrentExample() const { return currentExample_; }
    void clearCurrentExample() { currentExample_.reset(); }

    // Drops the current example, then destroys the table.
    void destroy() override;

    // The second at which an `exam` of that movie is due.
    static int examTime(pugi::xml_node exam, pugi::xml_node movie);

private:
    void append(pugi::xml_node movie, pugi::xml_node exam, int time);

    Example currentExample_;
};

}  // namespace pages::theater::data
