/*
 * Puts question sheets on a test document, clicks their answer buttons and pointers, and checks
 * the events that come out and where the parts end up. open() makes a sheet from the template and
 * shows a question on it; the sheet then builds the row "selection" from the options. A click on
 * an answer raises exsin2 or exsin3 and brings "pointerK", whose click brings the key picture and
 * "pointerE", whose click brings the explanation picture. Pictures arrive later over a local
 * server and move what lies below them, so the tests that measure them run the bed until they are
 * there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/exercising/LessonBed.h"
#include "common/exercising/QuestionSheet.h"
#include "common/exercising/SingleSelection.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "orvex/ui/elements/radio/Radio.h"
#include "platform/display/Bitmap.h"
#include "support/MediaServer.h"

namespace {

using common::exercising::QuestionSheet;
using exercising_test::Json;
using orvex::ui::elements::element::Element;
using orvex::ui::elements::radio::Radio;

// A question sheet as the challenge builds it, with the start top of the challenge.
class TestSheet final : public QuestionSheet {
public:
    // The start top of 220 equals the y of "contentImage" in the template below, and the expected
    // row positions are counted from it: 220 + 20 = 240 without a question picture.
    TestSheet() : QuestionSheet(220) {}
};

// The extend attribute must match the name under which the fixture registers TestSheet. The tests
// look up "content", "paper" and "contentImage" by these names; the row, the pointers and the
// answer pictures are not here because the sheet adds them itself.
constexpr const char* SHEET = R"(<Element name="question" x="0" y="0" width="100%" height="100%" clipping="true"
        effects="Rolling:|" extend="test.exercising.TestSheet">
    <Element name="content" x="0" y="0" width="100%" height="">
        <Picture name="paper" x="50%-500" y="100" width="1000" height="700" content="material.challenge.Background4"/>
        <Picture name="contentImage" x="50%-475" y="220" width="" height="" scale="1.3,1.3" smooth="true"/>
    </Element>
</Element>)";

// Keeps the order of the list, which decides the places of the buttons. Starting from
// Json::array() makes an empty list an empty array and not null, a difference the self-assessment
// cases rely on.
Json options(std::initializer_list<std::pair<const char*, bool>> list) {
    Json array = Json::array();
    for (const auto& [letter, answer] : list) array.push_back({{"OptionContent", letter}, {"IsAnswer", answer}});
    return array;
}

class AnswerWidgets : public ::testing::Test {
protected:
    // The class is registered before any sheet is created, since the template refers to it by
    // name. The log also takes exsin1 and eefc3, which answers() filters out.
    AnswerWidgets() {
        orvex::factory::ClassRegistry::instance().add<TestSheet>("test.exercising.TestSheet");
        sheetTemplate = bed.addTemplate(SHEET);
        bed.listen({"exsin1", "exsin2", "exsin3", "exsin4", "exsin5", "eefc3"});
    }

    // A sheet on the document showing a question of these options (no question picture
    // unless given).
    TestSheet* open(const Json& choices, const std::string& picture = {}) {
        return open(choices, picture, bed.server.media("material/exercising/button/Sac@2x.png"),
                    bed.server.media("material/exercising/button/Saw@2x.png"));
    }
    TestSheet* open(const Json& choices, const std::string& picture, const std::string& key,
                    const std::string& explanation) {
        // The cast gives null if the template did not yield a TestSheet. That is recorded as a
        // failure here, and null is returned so that each test can stop at its own ASSERT_NE.
        auto* sheet = dynamic_cast<TestSheet*>(bed.create(sheetTemplate, bed.document));
        EXPECT_NE(sheet, nullptr);
        if (sheet)
            sheet->showQuestion(picture, choices, key, explanation);
        return sheet;
    }
    // Searches inside "content", so that element must exist. The tests take a null result to mean
    // that the sheet has not added the part.
    Element* part(TestSheet* sheet, std::string_view name) const {
        return sheet->findChild("content")->findChild(name);
    }
    Element* row(TestSheet* sheet) const { return part(sheet, "selection"); }
    // Names and x of the answer buttons, in order.
    std::vector<std::string> buttons(TestSheet* sheet) const {
        // Gives entries such as "B@200", with x cut to a whole number. Children that are not
        // radios, such as the flag, are passed over, and a sheet without a row gives an empty
        // list.
        std::vector<std::string> found;
        Element* selection = row(sheet);
        for (int i = 0; selection && i < selection->numChildren(); ++i)
            if (auto* radio = dynamic_cast<Radio*>(selection->getChildAt(i)))
                found.push_back(radio->name() + "@" + std::to_string(int(radio->x())));
        return found;
    }
    // Counts the pictures directly in the row. The tests expect one after an answer, however many
    // buttons there are.
    int flags(TestSheet* sheet) const {
        int count = 0;
        Element* selection = row(sheet);
        for (int i = 0; selection && i < selection->numChildren(); ++i)
            count += dynamic_cast<orvex::ui::elements::picture::Picture*>(selection->getChildAt(i)) != nullptr;
        return count;
    }
    // Compares whole lines, so an event that carries data is not counted. Reading goes through
    // bed.heard(), and the tests call it before a click to drop what was logged earlier.
    std::vector<std::string> answers() {
        std::vector<std::string> found;
        for (auto& line : bed.heard())
            if (line == "exsin2" || line == "exsin3" || line == "exsin4" || line == "exsin5")
                found.push_back(line);
        return found;
    }

    exercising_test::LessonBed bed;
    std::string sheetTemplate;
};

TEST_F(AnswerWidgets, LettersOfAnyCaseBecomeButtonsAndTheClickedOptionIsJudged) {
    struct Case {
        const char* click;
        const char* heard;
    };
    // B is the one correct option and gives exsin2; D and A are wrong and give exsin3. The letters
    // are passed in lower case, yet the buttons must carry capitals, 200 apart.
    for (const Case& c : {Case{"B", "exsin2"}, Case{"D", "exsin3"}, Case{"A", "exsin3"}}) {
        SCOPED_TRACE(c.click);
        TestSheet* sheet = open(options({{"a", false}, {"b", true}, {"c", false}, {"d", false}}));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(buttons(sheet), (std::vector<std::string>{"A@0", "B@200", "C@400", "D@600"}));
        auto* button = dynamic_cast<Radio*>(row(sheet)->findChild(c.click));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->group(), "gssop");
        (void)answers();
        bed.click(button);
        EXPECT_EQ(answers(), std::vector<std::string>{c.heard});
        EXPECT_TRUE(button->selected());
        EXPECT_EQ(flags(sheet), 1);
        // The flag stands at the centre of the clicked button.
        auto* flag = row(sheet)->getChildAt(row(sheet)->numChildren() - 1);
        // The bounds are taken in the row's own coordinates because the flag is a child of the
        // row; the two positions can then be compared directly.
        const auto box = button->getBounds(row(sheet));
        EXPECT_DOUBLE_EQ(flag->x(), box.x + box.width / 2);
        EXPECT_DOUBLE_EQ(flag->y(), box.y + box.height / 2);
        EXPECT_NE(part(sheet, "pointerK"), nullptr);
        // The document is shared by all rounds of the loop, so the old sheet is taken off before
        // the next one is opened.
        sheet->removeFromStage();
    }
}

TEST_F(AnswerWidgets, AnOptionOtherThanALetterLeavesAGapAndTheRowIsCentred) {
    TestSheet* sheet = open(options({{"A", false}, {"B", false}, {"X", false}, {"C", true}}));
    ASSERT_NE(sheet, nullptr);
    // X gets no button but keeps its place: it is third, at 400, so C, the fourth, stands at 3 x
    // 200 = 600.
    EXPECT_EQ(buttons(sheet), (std::vector<std::string>{"A@0", "B@200", "C@600"}));
    // Four button widths of 140 from 0 to 600: 740 wide, centred.
    EXPECT_EQ(row(sheet)->getProperty("x"), "50%-370");
    // 50% is 800 here, which puts the row at 800 - 370 = 430.
    EXPECT_DOUBLE_EQ(row(sheet)->x(), 800 - 370);
    bed.click(row(sheet)->findChild("C"));
    EXPECT_EQ(answers(), std::vector<std::string>{"exsin2"});
}

TEST_F(AnswerWidgets, NoneOrSeveralCorrectOptionsGiveTheSelfAssessmentRow) {
    struct Case {
        Json choices;
        const char* click;
        const char* heard;
    };
    // Two correct options, none correct, an empty array and a null value must all lead to the same
    // three buttons. Sac counts as a right answer (exsin2), Ssc and Saw as a wrong one (exsin3).
    const std::vector<Case> cases = {
        {options({{"A", true}, {"B", true}, {"C", false}}), "Sac", "exsin2"},
        {options({{"A", false}, {"B", false}}), "Ssc", "exsin3"},
        {Json::array(), "Saw", "exsin3"},
        {Json(), "Sac", "exsin2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choices.dump() + " " + c.click);
        TestSheet* sheet = open(c.choices);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(buttons(sheet), (std::vector<std::string>{"Sac@0", "Ssc@200", "Saw@400"}));
        EXPECT_EQ(row(sheet)->getProperty("x"), "50%-290");
        (void)answers();
        // With this row the event depends on the button chosen and not on the options, as none of
        // them can be judged alone.
        bed.click(row(sheet)->findChild(c.click));
        EXPECT_EQ(answers(), std::vector<std::string>{c.heard});
        EXPECT_EQ(flags(sheet), 1);
        sheet->removeFromStage();
    }
}

TEST_F(AnswerWidgets, ASecondAnswerIsIgnored) {
    TestSheet* sheet = open(options({{"A", true}, {"B", false}, {"C", false}}));
    ASSERT_NE(sheet, nullptr);
    bed.click(row(sheet)->findChild("B"));
    EXPECT_EQ(answers(), std::vector<std::string>{"exsin3"});
    // The first answer disables the remaining buttons. A click on one of them must raise no event,
    // leave B selected and add no second flag.
    auto* other = dynamic_cast<Radio*>(row(sheet)->findChild("A"));
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->enabled());
    bed.click(other);
    EXPECT_TRUE(answers().empty());
    EXPECT_FALSE(other->selected());
    EXPECT_TRUE(dynamic_cast<Radio*>(row(sheet)->findChild("B"))->selected());
    EXPECT_EQ(flags(sheet), 1);
}

TEST_F(AnswerWidgets, TheKeyComesBeforeTheExplanationEachOnceAndInOrderBelowTheRow) {
    TestSheet* sheet = open(options({{"A", true}, {"B", false}}));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(part(sheet, "pointerK"), nullptr);
    bed.click(row(sheet)->findChild("A"));
    ASSERT_NE(part(sheet, "pointerK"), nullptr);
    EXPECT_EQ(part(sheet, "pointerE"), nullptr);
    EXPECT_EQ(part(sheet, "keyImage"), nullptr);
    // The second click is deliberate: it must add neither another key picture nor another exsin4,
    // which the event list and the count of "keyImage" below confirm.
    bed.click(part(sheet, "pointerK"));
    bed.click(part(sheet, "pointerK"));
    ASSERT_NE(part(sheet, "keyImage"), nullptr);
    ASSERT_NE(part(sheet, "pointerE"), nullptr);
    EXPECT_EQ(part(sheet, "explanationImage"), nullptr);
    bed.click(part(sheet, "pointerE"));
    ASSERT_NE(part(sheet, "explanationImage"), nullptr);
    // One event for each step taken: exsin2 for the correct answer, exsin4 for opening the key and
    // exsin5 for the explanation, in the order of the clicks.
    EXPECT_EQ(answers(), (std::vector<std::string>{"exsin2", "exsin4", "exsin5"}));
    int keys = 0;
    for (int i = 0; i < sheet->findChild("content")->numChildren(); ++i)
        keys += sheet->findChild("content")->getChildAt(i)->name() == "keyImage";
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(part(sheet, "keyImage")->getProperty("content"), bed.server.media("material/exercising/button/Sac@2x.png"));

    // Wait for both remote pictures; each arrival lays the sheet out again.
    auto* key = dynamic_cast<orvex::ui::elements::picture::Picture*>(part(sheet, "keyImage"));
    auto* explanation = dynamic_cast<orvex::ui::elements::picture::Picture*>(part(sheet, "explanationImage"));
    // The heights below are right only once both pictures have arrived, and the explanation's
    // place depends on the height of the key picture above it.
    ASSERT_TRUE(bed.runUntil([&] { return key->numStates() == 1 && explanation->numStates() == 1; }));
    // No question picture: the row stands 20 below the start top; the parts follow with their gaps.
    const double rowTop = 240;
    EXPECT_DOUBLE_EQ(row(sheet)->y(), rowTop);
    // The expected places are chained: each top is the previous top plus that part's height plus a
    // gap, 40 below the row and 20 between the later parts. A change in one gap therefore shifts
    // every expectation after it.
    const double pointerK = rowTop + row(sheet)->height() + 40;
    EXPECT_DOUBLE_EQ(part(sheet, "pointerK")->y(), pointerK);
    EXPECT_DOUBLE_EQ(part(sheet, "pointerK")->x(), 800 - 475);
    const double keyTop = pointerK + part(sheet, "pointerK")->height() + 20;
    EXPECT_DOUBLE_EQ(key->y(), keyTop);
    // The picture is 128 pixels high and shown at 1.3, so 166.4 is expected; halving it as a 2x
    // asset would give 83.2.
    EXPECT_NEAR(key->height(), 64 * 2 * 1.3, 0.01);  // a remote picture is not a 2x asset
    const double pointerE = keyTop + key->height() + 20;
    EXPECT_DOUBLE_EQ(part(sheet, "pointerE")->y(), pointerE);
    EXPECT_DOUBLE_EQ(explanation->y(), pointerE + part(sheet, "pointerE")->height() + 20);
}

TEST_F(AnswerWidgets, KeyAndExplanationPicturesArriveOverHttpAndHttps) {
    using test::MediaServer;
    for (const auto scheme : {MediaServer::Scheme::Http, MediaServer::Scheme::Https}) {
        // A server of its own for each scheme, which lives until the end of the round, so it
        // outlasts the wait for the pictures.
        MediaServer media(scheme);
        media.trust(bed.client);
        const std::string key = media.media("material/exercising/button/Sac@2x.png");
        const std::string explanation = media.media("material/exercising/button/Saw@2x.png");
        SCOPED_TRACE(key);
        TestSheet* sheet = open(options({{"A", true}, {"B", false}}), {}, key, explanation);
        ASSERT_NE(sheet, nullptr);
        // The order of the clicks matters: the answer brings "pointerK", and only a click on that
        // brings "pointerE", so an earlier lookup would find null.
        bed.click(row(sheet)->findChild("A"));
        bed.click(part(sheet, "pointerK"));
        bed.click(part(sheet, "pointerE"));
        auto* keyImage = dynamic_cast<orvex::ui::elements::picture::Picture*>(part(sheet, "keyImage"));
        auto* explanationImage =
            dynamic_cast<orvex::ui::elements::picture::Picture*>(part(sheet, "explanationImage"));
        ASSERT_NE(keyImage, nullptr);
        ASSERT_NE(explanationImage, nullptr);
        // Waits until the content of both pictures is a bitmap, which also shows that the download
        // was decoded and not merely finished.
        ASSERT_TRUE(bed.runUntil([&] {
            return dynamic_cast<platform::display::Bitmap*>(keyImage->content()) &&
                   dynamic_cast<platform::display::Bitmap*>(explanationImage->content());
        }));
        // Both shown at 1.3, the explanation laid out below the key.
        EXPECT_NEAR(keyImage->height(), 64 * 2 * 1.3, 0.01);
        EXPECT_NEAR(explanationImage->height(), 64 * 2 * 1.3, 0.01);
        // Only the order is checked here, since the exact gaps are measured in the test before;
        // the explanation must start below the bottom of the key picture.
        EXPECT_GT(explanationImage->y(), keyImage->y() + keyImage->height());
        for (const auto& line : bed.traces)
            EXPECT_EQ(line.find("Can't find definition"), std::string::npos) << line;
        sheet->removeFromStage();
    }
}

TEST_F(AnswerWidgets, ALateQuestionPictureMovesEverythingBelowItAndThePaperFollowsTheParts) {
    TestSheet* sheet = open(options({{"A", true}, {"B", false}}),
                            bed.server.media("material/challenge/Background4@2x.png"));
    ASSERT_NE(sheet, nullptr);
    bed.click(row(sheet)->findChild("A"));
    // Laid out before the picture arrives: it takes no height yet.
    EXPECT_DOUBLE_EQ(row(sheet)->y(), 240);
    auto* paper = part(sheet, "paper");
    // The paper starts at y 100 and the sheet is 900 high, so 800 is the height that reaches the
    // bottom while the parts are still short.
    EXPECT_DOUBLE_EQ(paper->height(), 900 - 100);  // reaches the sheet's bottom
    (void)bed.heard();

    // The log was emptied just before, so what is heard later comes from the picture's arrival and
    // not from the click.
    auto* picture = dynamic_cast<orvex::ui::elements::picture::Picture*>(part(sheet, "contentImage"));
    ASSERT_TRUE(bed.runUntil([&] { return picture->numStates() == 1; }));
    const double pictureHeight = 1400 * 1.3;
    EXPECT_NEAR(picture->height(), pictureHeight, 0.01);
    // With the picture 1400 x 1.3 = 1820 high, the row moves from 240 to 220 + 1820 + 20 = 2060.
    EXPECT_NEAR(row(sheet)->y(), 220 + pictureHeight + 20, 0.01);
    const double pointerK = row(sheet)->y() + row(sheet)->height() + 40;
    EXPECT_NEAR(part(sheet, "pointerK")->y(), pointerK, 0.01);
    const double partsBottom = pointerK + part(sheet, "pointerK")->height();
    // The paper now follows the parts instead of the sheet: it ends 20 below the last one, and 100
    // is taken off because its height is counted from its own top.
    EXPECT_NEAR(paper->height(), partsBottom + 20 - 100, 0.01);
    // The arrival asked the scroller to roll to the end of the content.
    auto heard = bed.heard();
    // Searched for and not compared with the whole log, as the arrival may raise other listened
    // events too. The first value is the smallest 32-bit integer.
    EXPECT_NE(std::find(heard.begin(), heard.end(), "eefc3 -2147483648 5"), heard.end());

    // Laying out again changes nothing.
    sheet->layout();
    // A layout must count from the fixed start top and not from the current places, or each
    // further picture arrival would push the parts down again.
    EXPECT_NEAR(paper->height(), partsBottom + 20 - 100, 0.01);
    EXPECT_NEAR(row(sheet)->y(), 220 + pictureHeight + 20, 0.01);
}

}  // namespace
