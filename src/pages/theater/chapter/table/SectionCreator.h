#pragma once
// The chapter list's rows below the course summary: stacked from y TOP, HEIGHT apart,
// each with a rectangle of WIDTH x HEIGHT for the visibility test.
//
//   "tpic1" (a topic row unfolds; its data, the text of its video play XML) ... right
//       after that row, one section row per `movie` of the XML's root, in document order,
//       then the challenge row; all rows stacked again and clipped
//   "tpic2" (a topic row folds; its data) ... every row carrying that topic (its sections
//       and its challenge) is deleted; stacked again and clipped
//
// Either is ignored for a row that is no longer in the list.

#include <memory>
#include <string>
#include <string_view>

#include "common/clippingTable/ClippingTable.h"
#include "pages/theater/chapter/table/RowData.h"

namespace pages::theater::chapter::table {

class SectionCreator : public common::clippingTable::ClippingTable {
public:
    static constexpr int TOP = 320;
    static constexpr int HEIGHT = 70;
    static constexpr int WIDTH = 4096;
    // A section's or challenge's indentation beyond its topic's.
    static constexpr int INDENT = 20;

    static constexpr std::string_view SECTION_TEMPLATE = "theater.chapter.Section";
    static constexpr std::string_view EXERCISE_TEMPLATE = "theater.chapter.Exercise";

    void appendSections(const std::shared_ptr<TopicRow>& topic, const std::string& xml);
    void removeSections(const std::shared_ptr<TopicRow>& topic);

protected:
    SectionCreator();

    // Stacks every row from TOP and creates those in view.
    void restack();
    static const orvex::factory::Template* rowTemplate(std::string_view name);

private:
    void appendRequested(orvex::events::OVEvent& event);
    void removeRequested(orvex::events::OVEvent& event);
};

}  // namespace pages::theater::chapter::table
