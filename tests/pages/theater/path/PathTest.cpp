// The theater's path bar: what it prints and when, the cut of long paths, the back
// button and its fading with the other controls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/ui/elements/label/Label.h"
#include "pages/theater/page/TheaterFixture.h"
#include "orvex/data/cache/DataCache.h"
#include "pages/theater/data/VideoPlayXml.h"
#include "pages/theater/path/Path.h"

namespace theater_page_test {
namespace {

using pages::theater::path::Path;
using Strings = std::vector<std::string>;

// Three points and the rest (GCC 12 warns falsely of overlap in `"..." + text`).
std::string cut(const std::string& rest) {
    std::string text = "...";
    text += rest;
    return text;
}

std::string repeated(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

TEST(PathTrimTest, PathsLongerThan75UnitsKeepTheirLast75AfterThreePoints) {
    const std::string digits = "0123456789";
    struct Case {
        std::string text, shown;
    };
    // The text of twenty times ten digits has 200 units, so its last 75 begin at 125. 74 letters
    // and an emoji make 76 units: one letter goes, and 73 + 2 = 75 remain. With the emoji in front
    // the cut would fall between its two units, so it goes whole and 74 letters remain.
    const Case cases[] = {
        {"", ""},
        {repeated("a", 75), repeated("a", 75)},
        {std::string("X") + repeated("a", 75), cut(repeated("a", 75))},
        {repeated(digits, 20), cut(repeated(digits, 20).substr(125))},
        // Chinese characters are one unit each.
        {repeated("数", 75), repeated("数", 75)},
        {std::string("课") + repeated("数", 75), cut(repeated("数", 75))},
        // A character of two units counts as two, and is never cut in half.
        {repeated("a", 74) + "😀", cut(repeated("a", 73) + "😀")},
        {std::string("😀") + repeated("a", 74), cut(repeated("a", 74))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Path::trimPath(c.text), c.shown) << c.text;
        // 78 is the three points plus 75 units.
        EXPECT_LE(Path::textLength(Path::trimPath(c.text)), 78u);
    }
    // Lengths are counted in UTF-16 units: one for the letter, one for the Chinese character and
    // two for the emoji.
    EXPECT_EQ(Path::textLength("a数😀"), 4u);
    EXPECT_EQ(Path::textLength("\xff\xfe"), 2u);  // not UTF-8: one unit a byte
}

class PathTest : public TheaterFixture {
protected:
    std::string shown() {
        // The bar and its label share the name.
        auto* bar = find<Path>("path");
        auto* label = bar ? dynamic_cast<orvex::ui::elements::label::Label*>(bar->findChild("path")) : nullptr;
        // The marker keeps a missing bar or label apart from a label that prints nothing.
        return label ? label->getText() : "<no label>";
    }
    // What the player does when it starts a video of the current topic.
    void startVideo(Element* page, const std::string& id) {
        auto topic = topics().getCurrentTopic();
        ASSERT_NE(topic, nullptr);
        // Set before the event goes out, because the bar prints from the table's current video:
        // with none set, the event's id alone prints nothing.
        topics().setCurrentVideo(topic->videos->findVideo(id));
        find("player", page)->sendEvent("thtr2", true, id);
    }
};

TEST_F(PathTest, AStartedVideoPrintsCourseTopicFoldersAndVideo) {
    serveTwoTopics("Maths");
    auto* page = openTheater();
    ASSERT_TRUE(settle());
    EXPECT_EQ(shown(), "") << "nothing to print before a video plays";
    turnIn(page);
    // The first event heard after the page is turned in shows that the page has begun its work;
    // settling then lets the remaining calls end before the topic is changed by hand.
    ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
    ASSERT_TRUE(settle());
    topics().setCurrentTopic(topics().findTopic(12));
    // Fills topic 12's video list directly, so that startVideo() can find "b1" in it.
    topics().findTopic(12)->videos->parseVideos(
        pages::theater::data::VideoPlayXml::parse(R"(<t><movie id="b1" name="Part A"/></t>)")->movies());
    startVideo(page, "b1");
    EXPECT_EQ(shown(), "Maths / Unit 1 / Lesson 2 / Part A");
}

TEST_F(PathTest, AnAnswerArrivingLastPrintsTheVideoAlreadyPlaying) {
    serveTwoTopics("Maths");
    // The current topic and video of an earlier visit are still set.
    topics().parseTopics(Json::parse(R"([{"TopicID": 11}])"));
    // The entry parsed above has an id but no name, so "Unit 1 / Lesson 1" in the result must come
    // from the server's list. No "thtr2" is sent either: the arriving answers alone cause the
    // print.
    topics().setCurrentTopic(topics().findTopic(11));
    auto video = std::make_shared<pages::theater::data::VideoData>();
    video->name = "Part B";
    topics().setCurrentVideo(video);
    openTheater();
    ASSERT_TRUE(settle());
    EXPECT_EQ(shown(), "Maths / Unit 1 / Lesson 1 / Part B");
}

TEST_F(PathTest, ALong76UnitPathShowsItsLast75) {
    // The part after the course name has 29 characters, which leaves 47 letters for the course and
    // makes the whole path 76, one more than fits. The cut therefore takes a single "c".
    const std::string course = repeated("c", 76 - std::string(" / Unit 1 / Lesson 1 / Part A").size());
    serveTwoTopics(course);
    auto* page = openTheater();
    turnIn(page);
    ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
    ASSERT_TRUE(settle());
    startVideo(page, "a1");
    const std::string full = course + " / Unit 1 / Lesson 1 / Part A";
    ASSERT_EQ(full.size(), 76u);
    EXPECT_EQ(shown(), cut(full.substr(1)));
}

TEST_F(PathTest, NothingIsPrintedWhileSomethingIsMissing) {
    struct Case {
        const char* what;
        std::string course;
        bool topics, video;
    };
    const Case cases[] = {
        {"an empty course name", "", true, true},
        {"no topic list", "Maths", false, true},
        {"no current video", "Maths", true, false},
    };
    // Each case takes away one thing and supplies the others, so an empty bar can be put down to
    // the thing named.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serveTwoTopics(c.course);
        // A successful answer whose data has no list in it, in place of the one serveTwoTopics()
        // has just set.
        if (!c.topics)
            server.answer("Course/GetCourseTopic", Json{{"State", 1}, {"Data", Json::object()}, {"Message", ""}});
        topics().parseTopics(Json::parse(R"([{"TopicID": 11}])"));
        topics().setCurrentTopic(topics().findTopic(11));
        // The tables live on through the loop, so the video of the case before has to be cleared.
        topics().setCurrentVideo(nullptr);
        if (c.video) {
            auto video = std::make_shared<pages::theater::data::VideoData>();
            video->name = "Part A";
            topics().setCurrentVideo(video);
        }
        auto* page = openTheater();
        ASSERT_TRUE(settle());
        find("player", page)->sendEvent("thtr2", true, std::string("a1"));
        EXPECT_EQ(shown(), "");
        // SetUp() runs once for all the cases, so the loop clears up after itself: the old page
        // goes, lest find() meet its bar and player, and the table goes, lest its contents serve
        // the next case.
        page->removeFromStage();
        orvex::data::cache::DataCache::instance().destroyTable("jos");
    }
}

TEST_F(PathTest, ATopicMissingFromTheListLeavesItsPartEmpty) {
    serveTwoTopics("Maths");
    topics().parseTopics(Json::parse(R"([{"TopicID": 77}])"));
    topics().setCurrentTopic(topics().findTopic(77));
    auto video = std::make_shared<pages::theater::data::VideoData>();
    video->name = "Part A";
    topics().setCurrentVideo(video);
    openTheater();
    ASSERT_TRUE(settle());
    // Topic 77 is not among the served 11 and 12. The separators on both sides of the empty part
    // stay, hence the two spaces between the slashes.
    EXPECT_EQ(shown(), "Maths /  / Part A");
}

TEST_F(PathTest, TheBackButtonGoesBack) {
    serveTwoTopics();
    openTheater();
    ASSERT_TRUE(settle());
    auto* back = find("back");
    ASSERT_NE(back, nullptr);
    const auto bounds = back->getBounds(&stage);
    stage.injectClick(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    // The whole list is compared: the page was not turned in, so the click's event is the one
    // thing heard.
    EXPECT_EQ(heard, Strings{"pag3"});
}

TEST_F(PathTest, TheBarFadesOutAndInWithTheControls) {
    serveTwoTopics();
    auto* page = openTheater();
    auto* bar = find<Path>("path", page);
    ASSERT_NE(bar, nullptr);
    page->sendEvent("plyt1", false);
    // Six frames are enough for a whole fade, out or in.
    loop.runFrames(6);
    EXPECT_FALSE(bar->visible());
    page->sendEvent("plyt1", false);
    loop.runFrames(6);
    EXPECT_TRUE(bar->visible());
    EXPECT_DOUBLE_EQ(bar->alpha(), 1.0);
    // Toggled again while still fading in: it turns back out.
    page->sendEvent("plyt1", false);
    // Two frames out and then one frame in: both fades are cut short before the last toggle.
    loop.runFrames(2);
    page->sendEvent("plyt1", false);
    loop.runFrames(1);
    page->sendEvent("plyt1", false);
    loop.runFrames(8);
    EXPECT_FALSE(bar->visible());
    // Unlike "plyt1" this is no toggle: sent to a bar already hidden, it leaves it hidden.
    page->sendEvent("plyt2", false);
    loop.runFrames(8);
    EXPECT_FALSE(bar->visible());
}

// A very long lesson or video name never reaches the back and exit buttons: the text keeps
// "..." and the end of the path that fits between them, also after the window changes size.
TEST_F(PathTest, AVeryLongPathStaysClearOfTheButtons) {
    test::ScopedEnv desktop{"ORBILO_DESKTOP", "1"};  // the exit button at the right
    serveTwoTopics(repeated("数学", 20));
    auto* page = openTheater();
    turnIn(page);
    ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
    ASSERT_TRUE(settle());
    auto topic = topics().getCurrentTopic();
    ASSERT_NE(topic, nullptr);
    const std::string video = repeated("很长的视频名称", 12) + "完";
    topic->videos->parseVideos(
        pages::theater::data::VideoPlayXml::parse("<t><movie id=\"v\" name=\"" + video + "\"/></t>")
            ->movies());
    startVideo(page, "v");

    auto* bar = find<Path>("path", page);
    ASSERT_NE(bar, nullptr);
    auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(bar->findChild("path"));
    ASSERT_NE(label, nullptr);
    auto* back = bar->findChild("back");
    ASSERT_NE(back, nullptr);
    // The exit button is appended to the bar's template, after its own children.
    auto* exit = dynamic_cast<Element*>(bar->getChildAt(bar->numChildren() - 1));
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(exit, back);
    EXPECT_EQ(exit->x(), bar->width() - 60);
    auto expectClear = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const auto text = label->getBounds(&stage);
        const auto left = back->getBounds(&stage);
        const auto right = exit->getBounds(&stage);
        EXPECT_GE(text.x, left.x + left.width + Path::GAP - 0.5);
        EXPECT_LE(text.x + text.width, right.x - Path::GAP + 0.5);
        EXPECT_NEAR(text.x + text.width / 2, bar->getBounds(&stage).x + bar->getBounds(&stage).width / 2, 1);
        const std::string shown = label->getText();
        EXPECT_EQ(shown.rfind("...", 0), 0u) << shown;
        EXPECT_TRUE(shown.ends_with("很长的视频名称完")) << shown;
        return Path::textLength(shown);
    };
    const std::size_t atDesign = expectClear("1600 x 900");
    EXPECT_LT(atDesign, 78u) << "cut further than the 75 units";

    // A wider window gives the bar more room, a narrower one takes it back.
    stage.setSize(2400, 900);
    loop.runFrames(3);
    EXPECT_GT(expectClear("2400 x 900"), atDesign);
    stage.setSize(1600, 900);
    loop.runFrames(3);
    EXPECT_EQ(expectClear("1600 x 900 again"), atDesign);
}

}  // namespace
}  // namespace theater_page_test
