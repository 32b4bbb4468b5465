#pragma once
// The option grid of a drop table (template "common.dropTable.Table", effect
// "PopClick"): the options its lower level appended, laid out row by row.
//
//   Layout, after the children exist: W and H are the largest option width and
//   height; option k stands at (1 + (k % span) W, 1 + (k / span) H) and is W x H;
//   the picture "background" is min(count, span) W + 2 by ceil(count / span) H + 2,
//   a one-pixel border round the cells.
//   A press outside the grid ("ms6" from the pop-click effect) sends "dptb2"
//   (bubbling) with path, the owning drop table's name.

#include <string>
#include <string_view>

#include "common/dropTable/OptionCreator.h"

namespace common::dropTable {

class OptionTable : public OptionCreator {
public:
    static constexpr std::string_view BACKGROUND = "background";
    static constexpr double BORDER = 1;

    OptionTable();

    int span() const { return span_; }
    const std::string& path() const { return path_; }
    // The size every option was given.
    double cellWidth() const { return cellWidth_; }
    double cellHeight() const { return cellHeight_; }

private:
    void applySpan(const std::string& value);
    void layOut(orvex::events::OVEvent& event);
    void pressedOutside(orvex::events::OVEvent& event);

    int span_ = 1;
    std::string path_;
    double cellWidth_ = 0;
    double cellHeight_ = 0;
};

}  // namespace common::dropTable
