/*
 * Drives the catalogue page as a user and a server would: the testbed delivers an answer, the
 * table drops courses without video, sorts the rest by grade, builds cards and sends "cosr1" with
 * the number listed, and the choosers gain the values they can filter by. A choice comes back as a
 * "dptb1" event and makes the table filter again. Opening a card stores the course in the global
 * state and the configuration and sends "pag2". The tests read the clips' data, the counter label
 * and the events heard, which are emptied at each reading.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Portal.h"
#include "app/GlobalState.h"
#include "app/data/ConfigTable.h"
#include "common/courseTable/CatalogueTestbed.h"
#include "common/courseTable/CourseFields.h"
#include "common/courseTable/GradeDropTable.h"
#include "common/courseTable/Table.h"
#include "common/dropTable/DropTable.h"
#include "common/dropTable/Option.h"
#include "common/dropTable/OptionTable.h"
#include "common/dropTable/Value.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/ui/elements/label/Label.h"

namespace {

using catalogue_test::answer;
using catalogue_test::CatalogueTestbed;
using catalogue_test::Course;
using catalogue_test::Json;
using common::courseTable::CourseFields;
using common::courseTable::Table;
using common::dropTable::DropTable;
using orvex::ui::elements::label::Label;

// Grades: 1 小学一年级, 3 小学三年级, 7 初中一年级, 8 初中二年级, 10 高中一年级, 11 高中二年级.
std::vector<Course> demoCourses() {
    // Each row gives id, name, version, grade number and name, subject number and name. The grades
    // are out of order, so sorting shows. Three entries are special: c[3] has grade 0 and no grade
    // name, c[6] has no video, and c[8] has grade 8 under a different name.
    std::vector<Course> c(9);
    c[0] = {1, "高中一年级数学", "人教A版", 10, "高中一年级", 1, "数学"};
    c[1] = {2, "小学三年级语文", "部编版", 3, "小学三年级", 2, "语文"};
    c[2] = {3, "初中二年级物理", "人教版", 8, "初中二年级", 3, "物理"};
    c[3] = {4, "数学思维", "人教版", 0, "", 1, "数学"};
    c[4] = {5, "小学一年级数学", "人教版", 1, "小学一年级", 1, "数学"};
    c[5] = {6, "初中二年级英语", "外研版", 8, "初中二年级", 4, "英语"};
    c[6] = {7, "高中二年级历史", "人教版", 11, "高中二年级", 5, "历史"};
    c[6].totalTime = 0;  // no video yet
    c[7] = {8, "初中一年级数学", "北师大版", 7, "初中一年级", 1, "数学"};
    c[8] = {9, "初中二年级物理(下)", "人教版", 8, "初中二年级下", 3, "物理"};
    return c;
}

// A new page for each test, with no answer delivered yet: the list and the choosers start without
// courses.
class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest() {
        // Listening starts before the page is created, so events sent while it is being built are
        // recorded too. Tests that care about later events call heard() first to empty the record.
        bed.listen({"cosr1", "pag2"});
        page = bed.create("common.courseTable.Page", bed.document(), {},
                          {{"x", "200"}, {"y", "0"}, {"width", "1400"}, {"height", "900"}});
        table = page ? dynamic_cast<Table*>(page->findChildDeeply("table")) : nullptr;
    }

    // Takes the names from the clips' data and not from the cards, so courses below the view,
    // which have no element yet, are included and the order is that of the whole list.
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (const auto& clip : table->clips())
            names.push_back(CourseFields::text(*clip->data().json(), CourseFields::COURSE_NAME));
        return names;
    }
    std::string counter() const {
        auto* label = dynamic_cast<Label*>(page->findChildDeeply("counter")->findChild("number"));
        return label ? label->getText() : "?";
    }
    // Null when the child of that name is not a DropTable.
    DropTable* chooser(const std::string& name) const {
        return dynamic_cast<DropTable*>(page->findChildDeeply(name));
    }
    // Writes each entry as "text:index". The index is what a choice reports, so both the label and
    // the filter value are checked.
    std::vector<std::string> entries(const std::string& name) const {
        std::vector<std::string> texts;
        for (const auto& value : chooser(name)->values()) texts.push_back(value->text + ":" + value->index);
        return texts;
    }
    // What a chooser reports when one of its entries is clicked.
    void choose(const std::string& name, const std::string& index) {
        bed.document()->sendEvent(
            "dptb1", true, name, orvex::Value::object(std::make_shared<common::dropTable::Value>("", index)));
    }

    CatalogueTestbed bed;
    orvex::ui::elements::element::Element* page = nullptr;
    Table* table = nullptr;
};

TEST_F(CatalogueTest, ListsCoursesWithVideoInSchoolOrder) {
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->clips().empty());
    EXPECT_EQ(counter(), "0");
    // Nine courses arrive and eight are listed, since the history course has a total time of 0.
    // Grade 0 sorts first.
    bed.deliver(answer(demoCourses()));
    // Stable: the two 初中二年级 courses keep the server order.
    EXPECT_EQ(listed(), (std::vector<std::string>{"数学思维", "小学一年级数学", "小学三年级语文",
                                                  "初中一年级数学", "初中二年级物理", "初中二年级英语",
                                                  "初中二年级物理(下)", "高中一年级数学"}));
    EXPECT_EQ(bed.heard(), std::vector<std::string>({"cosr1 8"}));
    EXPECT_EQ(counter(), "8");
    // Two to a row at x 30 and 715; the rows in view exist.
    const int expected[4][2] = {{30, 0}, {715, 0}, {30, 400}, {715, 400}};
    for (int i = 0; i < 4; ++i) {
        auto* card = table->clips()[std::size_t(i)]->object();
        ASSERT_NE(card, nullptr);
        EXPECT_DOUBLE_EQ(card->x(), expected[i][0]);
        EXPECT_DOUBLE_EQ(card->y(), expected[i][1]);
    }
    // With two cards to a row, clip 6 opens the fourth row, at 3 * 400. It is counted and listed
    // although it has no card.
    EXPECT_EQ(table->clips()[6]->object(), nullptr);  // the row at 1200 is far below the view
}

TEST_F(CatalogueTest, EachChooserNarrowsTheListAndAllBringsItBack) {
    bed.deliver(answer(demoCourses()));
    bed.heard();

    choose("gradeDropTable", "8");
    EXPECT_EQ(listed(), (std::vector<std::string>{"初中二年级物理", "初中二年级英语", "初中二年级物理(下)"}));
    // The filters add up: of the three courses of grade 8, two have subject 3.
    choose("subjectDropTable", "3");
    EXPECT_EQ(listed(), (std::vector<std::string>{"初中二年级物理", "初中二年级物理(下)"}));
    // The one course of this version is English, subject 4, so it fails the subject filter that is
    // still set.
    choose("versionDropTable", "外研版");
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(counter(), "0");
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"cosr1 3", "cosr1 2", "cosr1 0"}));

    // "All" of one chooser leaves the other two as they were.
    choose("gradeDropTable", "0");
    EXPECT_TRUE(listed().empty());
    choose("versionDropTable", "0");
    EXPECT_EQ(listed(), (std::vector<std::string>{"初中二年级物理", "初中二年级物理(下)"}));
    choose("subjectDropTable", "0");
    EXPECT_EQ(listed().size(), 8u);
    EXPECT_EQ(table->grade(), 0);
    EXPECT_EQ(table->subject(), 0);
    // The version filter is text, unlike grade and subject, so its "all" is the string "0".
    EXPECT_EQ(table->version(), "0");

    // Another chooser's name, or an index that is no number.
    choose("rangeDropTable", "3");
    EXPECT_EQ(listed().size(), 8u);
    // An index that is not a number acts like grade 0: the list is rebuilt and shows all eight.
    // That makes the fourth event, after the three choices of "0".
    choose("gradeDropTable", "abc");
    EXPECT_EQ(listed().size(), 8u);
    EXPECT_EQ(bed.heard().size(), 4u);  // the rebuilds above; the foreign name rebuilt nothing
}

TEST_F(CatalogueTest, ChoosersOfferEachValueOnceInTheirOrder) {
    bed.deliver(answer(demoCourses()));
    // Sorted, "all" first; grade 0 and the course without video add nothing; the second
    // course of grade 8 with another name adds nothing either.
    EXPECT_EQ(entries("gradeDropTable"),
              (std::vector<std::string>{"全部年级:0", "小学一年级:1", "小学三年级:3", "初中一年级:7",
                                        "初中二年级:8", "高中一年级:10"}));
    EXPECT_EQ(entries("subjectDropTable"),
              (std::vector<std::string>{"全部科目:0", "数学:1", "语文:2", "物理:3", "英语:4"}));
    // A version has no number, so its text doubles as its index. The versions stand in the order
    // in which the answer first names them.
    EXPECT_EQ(entries("versionDropTable"),
              (std::vector<std::string>{"全部版本:0", "人教A版:人教A版", "部编版:部编版", "人教版:人教版",
                                        "外研版:外研版", "北师大版:北师大版"}));
    // Filling a chooser leaves "all" selected.
    EXPECT_EQ(chooser("gradeDropTable")->selectedIndex(), "0");

    // A later answer only adds what was missing.
    std::vector<Course> more{{20, "高中三年级生物", "苏教版", 12, "高中三年级", 6, "生物"},
                             {21, "小学一年级数学", "人教版", 1, "一年级(新)", 1, "数学"}};
    bed.deliver(answer(more));
    EXPECT_EQ(entries("gradeDropTable").back(), "高中三年级:12");
    EXPECT_EQ(entries("gradeDropTable")[1], "小学一年级:1");
    EXPECT_EQ(entries("subjectDropTable").back(), "生物:6");
    EXPECT_EQ(entries("versionDropTable").back(), "苏教版:苏教版");
    // The table shows the latest answer only.
    EXPECT_EQ(listed(), (std::vector<std::string>{"小学一年级数学", "高中三年级生物"}));
}

TEST_F(CatalogueTest, GradeNamesAreOfferedInSchoolOrder) {
    std::vector<Course> c(4);
    // The grades arrive as 8, 1, 10, 3 and have to come out as 1, 3, 8, 10.
    c[0] = {1, "a", "v", 8, "初中二年级", 1, "s"};
    c[1] = {2, "b", "v", 1, "小学一年级", 1, "s"};
    c[2] = {3, "c", "v", 10, "高中一年级", 1, "s"};
    c[3] = {4, "d", "v", 3, "小学三年级", 1, "s"};
    bed.deliver(answer(c));
    EXPECT_EQ(entries("gradeDropTable"),
              (std::vector<std::string>{"全部年级:0", "小学一年级:1", "小学三年级:3", "初中二年级:8",
                                        "高中一年级:10"}));
}

TEST_F(CatalogueTest, ACourseWithoutVideoIsNeitherListedNorOffered) {
    std::vector<Course> c(2);
    c[0] = {1, "高中二年级历史", "岳麓版", 11, "高中二年级", 5, "历史"};
    c[0].totalTime = 0;
    c[1] = {2, "小学一年级数学", "人教版", 1, "小学一年级", 1, "数学"};
    bed.deliver(answer(c));
    EXPECT_EQ(listed(), std::vector<std::string>({"小学一年级数学"}));
    for (const char* name : {"gradeDropTable", "subjectDropTable", "versionDropTable"})
        EXPECT_EQ(entries(name).size(), 2u) << name;
    // Grade 11 is not offered, but the event can still ask for it. The list is empty because the
    // course was dropped for its missing video, whatever the filter says.
    choose("gradeDropTable", "11");
    EXPECT_TRUE(listed().empty());
}

TEST_F(CatalogueTest, AnAnswerWithoutTheListShowsNoCourse) {
    bed.deliver(answer(demoCourses()));
    bed.heard();
    // Three ways to have no list: no Data at all, Data that is null, and a MyCourseList that is a
    // string instead of an array. Each empties the table and still sends an event, with count 0.
    for (const char* text : {R"({"State":1,"Message":""})", R"({"State":0,"Data":null,"Message":"没有课程"})",
                             R"({"State":1,"Data":{"MyCourseList":"none"}})"}) {
        SCOPED_TRACE(text);
        bed.deliver(Json::parse(text));
        EXPECT_TRUE(listed().empty());
        EXPECT_EQ(counter(), "0");
        EXPECT_EQ(bed.heard(), std::vector<std::string>({"cosr1 0"}));
        // The choosers keep what they had.
        EXPECT_EQ(entries("subjectDropTable").size(), 5u);
    }
}

TEST_F(CatalogueTest, ANewAnswerReplacesTheCardsAndStartsFromTheTop) {
    bed.deliver(answer(demoCourses()));
    auto* content = table->findChild("content");
    // Stands for a list that was scrolled when the new answer comes; the table has to bring it
    // back to 0.
    content->setY(-400);
    bed.deliver(answer(demoCourses()));
    EXPECT_EQ(listed().size(), 8u);
    EXPECT_DOUBLE_EQ(content->y(), 0);
    // Each course once: the 725-high view reaches 967 down, so three rows are built.
    EXPECT_EQ(content->numChildren(), 6);
}

TEST_F(CatalogueTest, ClickingAChooserOptionFiltersTheCards) {
    bed.deliver(answer(demoCourses()));
    bed.heard();
    auto* grade = chooser("gradeDropTable");
    // Bounds are taken relative to the stage because injected clicks use stage coordinates.
    auto box = grade->getBounds(&bed.stage);
    bed.stage.injectClick(box.x + 100, box.y + 40);
    // Asked for after the click that opens the chooser, and the option's bounds below are measured
    // while the grid is open.
    auto* grid = dynamic_cast<common::dropTable::OptionTable*>(grade->table());
    ASSERT_NE(grid, nullptr);
    common::dropTable::Option* junior = nullptr;
    // Options are found by their id, which is the grade number as text; "7" matches one course of
    // the list.
    for (const auto& child : grid->children())
        if (auto* option = dynamic_cast<common::dropTable::Option*>(child.get());
            option && option->id() == "7")
            junior = option;
    ASSERT_NE(junior, nullptr);
    auto cell = junior->getBounds(&bed.stage);
    bed.stage.injectClick(cell.x + cell.width / 2, cell.y + cell.height / 2);
    EXPECT_EQ(listed(), std::vector<std::string>({"初中一年级数学"}));
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(grade->selectedIndex(), "7");
    // One click on an option filters the list, moves the selection and closes the chooser.
    EXPECT_FALSE(grade->isOpen());
}

TEST_F(CatalogueTest, OpeningACardStoresTheCourseAndAsksForTheTheater) {
    std::vector<Course> c(1);
    c[0] = {42, "初中二年级物理", "人教版", 8, "初中二年级", 3, "物理"};
    bed.deliver(answer(c));
    auto* card = table->clips()[0]->object();
    ASSERT_NE(card, nullptr);
    auto& state = app::GlobalState::instance();
    // The global state and the data cache are singletons that outlive a test. Emptying the state
    // and setting the course ID to 0 makes sure that the values checked below come from this
    // click.
    state.clear();
    auto* config = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>("cfg");
    ASSERT_NE(config, nullptr);
    config->getConfig()->currentCourseID = 0;
    bed.heard();

    auto box = card->getBounds(&bed.stage);
    bed.stage.injectClick(box.x + 400, box.y + 150);
    EXPECT_EQ(bed.heard(), std::vector<std::string>({"pag2 theater.Page 1"}));
    EXPECT_EQ(state.get(Portal::CURRENT_VERSION), orvex::Value("人教版"));
    EXPECT_EQ(state.get(Portal::CURRENT_GRADE).toInt(), 8);
    EXPECT_EQ(state.get(Portal::CURRENT_SUBJECT).toInt(), 3);
    // Stops the test here if no record was stored, since the next line dereferences it.
    ASSERT_NE(state.get(Portal::CURRENT_COURSE).json(), nullptr);
    EXPECT_EQ((*state.get(Portal::CURRENT_COURSE).json())["CourseName"], "初中二年级物理");
    EXPECT_EQ(config->getConfig()->currentCourseID, 42);

    // The study button opens it as well, once.
    auto* study = card->findChild("study");
    ASSERT_NE(study, nullptr);
    auto button = study->getBounds(&bed.stage);
    // The button lies inside the card, so one click could be handled by both. Exactly one event
    // shows that the course is opened a single time.
    bed.stage.injectClick(button.x + button.width / 2, button.y + button.height / 2);
    EXPECT_EQ(bed.heard(), std::vector<std::string>({"pag2 theater.Page 1"}));
}

TEST_F(CatalogueTest, APressThatClosesAChooserDoesNotOpenTheCardUnderIt) {
    bed.deliver(answer(demoCourses()));
    // The second card: right of where the grade chooser's grid opens.
    auto* card = table->clips()[1]->object();
    auto box = card->getBounds(&bed.stage);
    // Pressed once before (a drag that did not click), then a chooser is opened.
    bed.stage.injectPointerDown(box.x + 400, box.y + 150);
    bed.stage.injectPointerUp(box.x + 400, box.y + 300);
    auto* grade = chooser("gradeDropTable");
    auto chooserBox = grade->getBounds(&bed.stage);
    bed.stage.injectClick(chooserBox.x + 100, chooserBox.y + 40);
    ASSERT_TRUE(grade->isOpen());
    bed.heard();
    // The same point on the card, now with the chooser open: the click closes the chooser and goes
    // no further, so no "pag2" is heard.
    bed.stage.injectClick(box.x + 400, box.y + 150);
    EXPECT_FALSE(grade->isOpen());
    EXPECT_EQ(bed.heard(), std::vector<std::string>());
}

TEST_F(CatalogueTest, ADragOverTheCardsScrollsWithoutOpeningOne) {
    bed.deliver(answer(demoCourses()));
    bed.heard();
    bed.stage.injectPointerDown(700, 600);
    // Sixteen moves of 20 pixels, with a frame after each so that the scrolling can follow. The
    // press begins over the cards, and the release must not count as a click on one.
    for (int y = 600; y >= 300; y -= 20) {
        bed.stage.injectPointerMove(700, y);
        bed.frames(1);
    }
    bed.stage.injectPointerUp(700, 300);
    bed.frames(1);
    EXPECT_TRUE(bed.heard().empty());
    // A loose bound: the pointer travels 300, and the content has to follow by more than 100.
    EXPECT_LT(table->findChild("content")->y(), -100);
}

}  // namespace
