/*
 * Drives a drop table with injected clicks and pointer moves and checks what the user would see
 * and what the page would hear. A click on the box opens a grid of options as the last child of
 * the document, outside the box's own subtree. Choosing an option reports "dptb1", while a press
 * outside reports "dptb2"; both close the grid. Because the testbed's event log is emptied on
 * reading, each comparison covers only what happened since the previous one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/courseTable/CatalogueTestbed.h"
#include "common/dropTable/DropTable.h"
#include "common/dropTable/Option.h"
#include "common/dropTable/OptionTable.h"
#include "common/dropTable/Value.h"
#include "orvex/ui/elements/button/Button.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"

namespace {

using catalogue_test::CatalogueTestbed;
using common::dropTable::DropTable;
using common::dropTable::Option;
using common::dropTable::OptionTable;
using orvex::ui::elements::label::Label;
using orvex::ui::elements::picture::Picture;

class DropTableTest : public ::testing::Test {
protected:
    // "btn3" is logged too, so that a test can tell whether a press also reached a button behind
    // the open grid.
    DropTableTest() { bed.listen({"dptb1", "dptb2", "btn3"}); }

    // A drop table at (100, 50), 200 x 80, as a page places one.
    DropTable* place(const std::string& content, const std::string& selected = "0",
                     const std::string& span = "2") {
        // Content and selected are pasted into the XML as they are, so they must not contain
        // quotes or markup characters. The result is null if the template cannot be built or the
        // child is of another class.
        const std::string xml = R"(<Element x="0" y="0" width="1600" height="900">
            <common.dropTable.DropTable x="100" y="50" width="200" height="80" span=")" +
                                span + R"(" name="gradeDropTable" content=")" + content + R"(" selected=")" +
                                selected + R"("/>
            </Element>)";
        auto* holder = bed.make(xml);
        return holder ? dynamic_cast<DropTable*>(holder->findChild("gradeDropTable")) : nullptr;
    }
    // The open grid (the document's last child), or null.
    OptionTable* grid() const {
        // Only the last child is looked at. Once the grid has closed, that child is something else
        // and the cast gives null, which is how tests check for closing.
        const auto& children = bed.document()->children();
        return children.empty() ? nullptr : dynamic_cast<OptionTable*>(children.back().get());
    }
    std::vector<Option*> options() const {
        // Other children such as the background are filtered out by type. The options keep their
        // child order, which matches the order of the values.
        std::vector<Option*> found;
        if (auto* table = grid())
            for (const auto& child : table->children())
                if (auto* option = dynamic_cast<Option*>(child.get()))
                    found.push_back(option);
        return found;
    }
    static int state(const orvex::ui::elements::element::Element* element) {
        // State 1 is the normal look and 2 the highlighted one; 0 here means that no background
        // picture was found.
        auto* background = dynamic_cast<Picture*>(element->findChild("background"));
        return background ? background->currentState() : 0;
    }
    static std::string label(const orvex::ui::elements::element::Element* element) {
        auto* text = dynamic_cast<Label*>(element->findChild("text"));
        // The question mark sets a missing label apart from one whose text is empty.
        return text ? text->getText() : "?";
    }
    // Clicks the middle of an element (design units are window pixels here).
    void click(const platform::display::DisplayObject* element) {
        // Bounds are taken relative to the stage, so the click lands correctly however deeply the
        // element is nested.
        auto box = element->getBounds(&bed.stage);
        bed.stage.injectClick(box.x + box.width / 2, box.y + box.height / 2);
    }

    CatalogueTestbed bed;
};

TEST_F(DropTableTest, ContentIsSplitIntoTextAndIndex) {
    // Entries end at a semicolon and split at the colon. The third part "extra" is ignored, the
    // empty entry between two semicolons is dropped, and an entry without an index gets an empty
    // one.
    auto values = DropTable::parseContent("全部年级:0;小学一年级:1:extra;无键;;空:");
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0]->text, "全部年级");
    EXPECT_EQ(values[0]->index, "0");
    EXPECT_EQ(values[1]->text, "小学一年级");
    EXPECT_EQ(values[1]->index, "1");
    EXPECT_EQ(values[2]->text, "无键");
    EXPECT_EQ(values[2]->index, "");
    EXPECT_EQ(values[3]->text, "空");
    EXPECT_EQ(values[3]->index, "");
}

TEST_F(DropTableTest, ShowsTheSelectedValueAndIgnoresAnUnknownIndex) {
    auto* table = place("全部年级:0;小学一年级:1", "1");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(label(table), "小学一年级");
    EXPECT_EQ(table->selectedIndex(), "1");
    EXPECT_EQ(state(table), 1);

    // An index that no value has leaves label, index and flags untouched, so a caller cannot
    // deselect everything by mistake.
    table->selectValue("7");
    EXPECT_EQ(label(table), "小学一年级");
    EXPECT_EQ(table->selectedIndex(), "1");
    EXPECT_TRUE(table->findValueByIndex("1")->selected);
    EXPECT_FALSE(table->findValueByIndex("0")->selected);

    table->selectValue("0");
    EXPECT_EQ(label(table), "全部年级");
    // The flag moves along with the selection: the new value gains it and the old one loses it.
    EXPECT_TRUE(table->findValueByIndex("0")->selected);
    EXPECT_FALSE(table->findValueByIndex("1")->selected);
    EXPECT_EQ(table->findValueByIndex("9"), nullptr);
}

TEST_F(DropTableTest, FiveValuesInTwoColumnsMakeThreeRowsOfTheLargestCell) {
    // Five values over a span of 2 need three rows, the last half filled. The default selection
    // "0" matches none of the indexes 1 to 5, so no option starts out highlighted.
    auto* table = place("一:1;二:2;三:3;四:4;五年级的一个很长的名字:5");
    ASSERT_NE(table, nullptr);
    click(table);
    auto* open = grid();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(table->table(), open);
    // Just below the box: its left edge, 15 under its bottom edge.
    EXPECT_DOUBLE_EQ(open->x(), 100);
    EXPECT_DOUBLE_EQ(open->y(), 50 + 80 + 15);
    EXPECT_EQ(open->span(), 2);
    EXPECT_EQ(open->path(), "gradeDropTable");

    auto cells = options();
    ASSERT_EQ(cells.size(), 5u);
    auto* longest = dynamic_cast<Label*>(cells[4]->findChild("text"));
    auto* shortest = dynamic_cast<Label*>(cells[0]->findChild("text"));
    ASSERT_TRUE(longest && shortest);
    // The cell size is that of the longest label plus 80 across and 60 down, applied to every cell
    // alike.
    const double W = longest->width() + 80;
    const double H = longest->height() + 60;
    EXPECT_GT(W, shortest->width() + 80);  // the long text widens every cell
    EXPECT_DOUBLE_EQ(open->cellWidth(), W);
    EXPECT_DOUBLE_EQ(open->cellHeight(), H);
    // Cells fill row by row: cell k sits in column k % 2 and row k / 2, shifted by a border of 1.
    // Cell 4 is therefore at x = 1, y = 1 + 2H.
    const double expected[5][2] = {{1, 1}, {1 + W, 1}, {1, 1 + H}, {1 + W, 1 + H}, {1, 1 + 2 * H}};
    for (std::size_t k = 0; k < cells.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(cells[k]->x(), expected[k][0]);
        EXPECT_DOUBLE_EQ(cells[k]->y(), expected[k][1]);
        EXPECT_DOUBLE_EQ(cells[k]->width(), W);
        EXPECT_DOUBLE_EQ(cells[k]->height(), H);
        // Each cell's background fills the cell.
        EXPECT_DOUBLE_EQ(cells[k]->findChild("background")->width(), W);
    }
    auto* background = open->findChild("background");
    ASSERT_NE(background, nullptr);
    // The extra 2 is the border of 1 on both sides. The height counts three full rows although the
    // last holds one cell.
    EXPECT_DOUBLE_EQ(background->width(), 2 * W + 2);
    EXPECT_DOUBLE_EQ(background->height(), 3 * H + 2);
    // The selected option is highlighted, the others are not.
    EXPECT_EQ(state(cells[0]), 1);
    EXPECT_EQ(label(cells[4]), "五年级的一个很长的名字");
}

TEST_F(DropTableTest, OneValueMakesAGridOneCellWide) {
    auto* table = place("全部科目:0");
    click(table);
    ASSERT_NE(grid(), nullptr);
    auto cells = options();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(state(cells[0]), 2);  // the selected one
    // The span is still 2 here, but the background covers only the columns in use, so no empty
    // second cell shows.
    EXPECT_DOUBLE_EQ(grid()->findChild("background")->width(), grid()->cellWidth() + 2);
    EXPECT_DOUBLE_EQ(grid()->findChild("background")->height(), grid()->cellHeight() + 2);
}

TEST_F(DropTableTest, ChoosingAnOptionSelectsItAndClosesTheGrid) {
    auto* table = place("全部年级:0;小学一年级:1;初中二年级:8");
    click(table);
    // The box keeps its highlight for as long as its grid is open, and returns to state 1 once an
    // option is chosen.
    EXPECT_EQ(state(table), 2);
    auto cells = options();
    ASSERT_EQ(cells.size(), 3u);
    click(cells[2]);
    // The event also carries the chosen value, but as an object, which the log leaves out.
    EXPECT_EQ(bed.heard(), std::vector<std::string>({"dptb1 gradeDropTable"}));
    EXPECT_EQ(grid(), nullptr);
    EXPECT_FALSE(table->isOpen());
    // The index comes from the content string, not from the option's position: the third option
    // has index 8.
    EXPECT_EQ(table->selectedIndex(), "8");
    EXPECT_EQ(label(table), "初中二年级");
    EXPECT_EQ(state(table), 1);
}

TEST_F(DropTableTest, ChoosingTheSelectedOptionAgainClosesAndReportsAllTheSame) {
    auto* table = place("全部年级:0;小学一年级:1", "1");
    // The log cannot show the value object, so a listener of its own copies it out of the event's
    // second slot.
    common::dropTable::Value chosen;
    bed.stage.addEventListener("dptb1", [&chosen](platform::display::Event& event) {
        if (auto value =
                dynamic_cast<orvex::events::OVEvent&>(event).dataB.object<common::dropTable::Value>())
            chosen = *value;
    });
    click(table);
    auto cells = options();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(state(cells[1]), 2);
    click(cells[1]);
    // Choosing the current value again still sends the event, so a page may hear "dptb1" without
    // any change of selection.
    EXPECT_EQ(bed.heard(), std::vector<std::string>({"dptb1 gradeDropTable"}));
    EXPECT_EQ(chosen.text, "小学一年级");
    EXPECT_EQ(chosen.index, "1");
    EXPECT_EQ(grid(), nullptr);
    EXPECT_EQ(table->selectedIndex(), "1");
}

TEST_F(DropTableTest, APressOutsideClosesTheGridAndDoesNothingElse) {
    auto* table = place("全部年级:0;小学一年级:1");
    // The button lies well away from both box and grid, so pressing it counts as a press outside.
    auto* button = bed.make(R"(<Button name="elsewhere" x="1200" y="600" width="" height=""
                                       content="material.course.card.button.Study"/>)");
    ASSERT_NE(button, nullptr);
    click(table);
    ASSERT_NE(grid(), nullptr);
    click(button);
    // There is no "btn3" here: the press that closes the grid is not passed on to the button under
    // it.
    EXPECT_EQ(bed.heard(), std::vector<std::string>({"dptb2 gradeDropTable"}));
    EXPECT_EQ(grid(), nullptr);
    EXPECT_EQ(state(table), 1);
    EXPECT_EQ(table->selectedIndex(), "0");
    // Closed: the button works again.
    click(button);
    EXPECT_EQ(bed.heard(), std::vector<std::string>({"btn3 elsewhere"}));
}

TEST_F(DropTableTest, APressOnTheBoxOfAnOpenGridOnlyClosesIt) {
    auto* table = place("全部年级:0;小学一年级:1");
    click(table);
    ASSERT_NE(grid(), nullptr);
    // The press is swallowed outside the grid; its release must not open it again.
    click(table);
    EXPECT_EQ(bed.heard(), std::vector<std::string>({"dptb2 gradeDropTable"}));
    EXPECT_FALSE(table->isOpen());
    EXPECT_EQ(state(table), 1);
    // A fresh click opens the grid again, which shows that the swallowed press left nothing
    // blocked.
    click(table);
    EXPECT_TRUE(table->isOpen());
}

TEST_F(DropTableTest, HoverHighlightsTheBoxAndUnselectedOptions) {
    auto* table = place("全部年级:0;小学一年级:1");
    // The point (150, 90) is inside the box, which spans 100 to 300 across and 50 to 130 down;
    // (1000, 800) is far outside. A frame runs after each move before the state is read.
    bed.stage.injectPointerMove(150, 90);
    bed.frames(1);
    EXPECT_EQ(state(table), 2);
    bed.stage.injectPointerMove(1000, 800);
    bed.frames(1);
    EXPECT_EQ(state(table), 1);

    click(table);
    auto cells = options();
    ASSERT_EQ(cells.size(), 2u);
    // Moves the pointer to the centre of an option without pressing, so that only the hover look
    // can change.
    auto middle = [&](Option* option) {
        auto box = option->getBounds(&bed.stage);
        bed.stage.injectPointerMove(box.x + box.width / 2, box.y + box.height / 2);
        bed.frames(1);
    };
    middle(cells[1]);
    EXPECT_EQ(state(cells[1]), 2);
    // Moving to the first option also makes the pointer leave the second, which has to drop its
    // highlight.
    middle(cells[0]);
    EXPECT_EQ(state(cells[1]), 1);
    EXPECT_EQ(state(cells[0]), 2);  // selected: it stays highlighted
}

TEST_F(DropTableTest, ValuesSortStablyAndTheGridShowsTheOrderOfTheMoment) {
    auto* table = place("全部:0");
    table->addValue("b", "2");
    table->addValue("a", "1");
    table->addValue("b2", "3");
    // The comparison looks at the first byte only, so "b" and "b2" tie at 98 and must keep the
    // order in which they were added.
    table->sortValues([](const common::dropTable::Value& x, const common::dropTable::Value& y) {
        auto key = [](const common::dropTable::Value& v) {
            // Without the unsigned cast, the first byte of a Chinese character could be negative
            // and sort before the letters. As unsigned, 全 starts with 229 and comes after "a" at
            // 97.
            return v.text.empty() ? 0 : int(static_cast<unsigned char>(v.text[0]));
        };
        return key(x) - key(y);
    });
    std::vector<std::string> order;
    for (const auto& value : table->values()) order.push_back(value->index);
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "0"}));
    // The grid is opened only after the sort, so its options must follow the sorted list, not the
    // order of adding.
    click(table);
    auto cells = options();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(label(cells[0]), "a");
    EXPECT_EQ(label(cells[3]), "全部");
}

TEST_F(DropTableTest, DestroyingTheDropTableClosesItsGrid) {
    auto* table = place("全部年级:0;小学一年级:1");
    click(table);
    ASSERT_NE(grid(), nullptr);
    // The grid hangs under the document and not under the drop table, so removing the table does
    // not take it along by itself; the table has to close it.
    table->removeFromStage();
    EXPECT_EQ(grid(), nullptr);
}

}  // namespace
