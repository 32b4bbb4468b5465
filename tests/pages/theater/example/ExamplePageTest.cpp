/*
 * Tests the example page that interrupts a lesson video: the addresses of its pictures, leafing
 * through them, the countdown to the continue button and the ways the page ends. A test makes an
 * example current, prepares the server's answer and only then creates the page, which asks for
 * that example's question. The first picture event, arrived or failed, sets loadedAt, and the
 * countdown checks are measured from there on the virtual clock. Network answers are awaited with
 * runUntil instead, since they take real time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/exercising/LessonBed.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/theater/data/ExampleTable.h"
#include "pages/theater/example/Example.h"
#include "pages/theater/example/TimeCounter.h"
#include "platform/WeakRef.h"

namespace {

using exercising_test::Json;
using exercising_test::ok;
using orvex::ui::elements::element::Element;
using pages::theater::data::ExampleData;
using pages::theater::data::ExampleTable;
using pages::theater::example::Example;

constexpr const char* SAMPLE = "Course/GetSampleQuestion";

// The index counts from 0 and the number in the address from 1: index 0 leaves the address alone,
// index 2 turns q.png into "q (3).png". Without a point in the last path segment there is no place
// for the number, and the address stays the same for every page.
TEST(ExamplePictureURL, LaterPagesCarryTheirNumberBeforeTheLastPointOfTheLastPathSegment) {
    struct Case {
        const char* first;
        int index;
        const char* expected;
    };
    for (const Case& c : {
             Case{"http://h.cn/e/q.png", 0, "http://h.cn/e/q.png"},
             Case{"http://h.cn/e/q.png", 1, "http://h.cn/e/q (2).png"},
             Case{"http://h.cn/e/q.png", 2, "http://h.cn/e/q (3).png"},
             Case{"q.v1.jpg", 1, "q.v1 (2).jpg"},
             Case{"pages/q.png", 1, "pages/q (2).png"},
             // Points of the host, of earlier segments, of the query or the fragment do not count.
             Case{"http://h.cn/e/q", 1, "http://h.cn/e/q"},
             Case{"http://h.cn/e.d/q", 1, "http://h.cn/e.d/q"},
             Case{"http://h.cn", 1, "http://h.cn"},
             Case{"http://h.cn/", 1, "http://h.cn/"},
             Case{"//h.cn/q", 1, "//h.cn/q"},
             Case{"http://h.cn?v=1.2", 1, "http://h.cn?v=1.2"},
             Case{"http://h.cn/e/q.png?v=1.2", 1, "http://h.cn/e/q (2).png?v=1.2"},
             Case{"http://h.cn/e/q?v=1.2", 1, "http://h.cn/e/q?v=1.2"},
             Case{"http://h.cn/e/q.png#p.3", 1, "http://h.cn/e/q (2).png#p.3"},
             Case{"http://h.cn/e/q#p.3", 1, "http://h.cn/e/q#p.3"},
             Case{"http://h.cn/e/q.png?a=b/c.d#x/y.z", 2, "http://h.cn/e/q (3).png?a=b/c.d#x/y.z"},
             Case{"http://u@h.cn:8080/q.jpeg", 1, "http://u@h.cn:8080/q (2).jpeg"},
             Case{"picture", 3, "picture"},
             Case{"", 1, ""},
         })
        EXPECT_EQ(Example::getPictureURL(c.first, c.index), c.expected) << c.first << " " << c.index;
}

class ExamplePages : public ::testing::Test {
protected:
    ExamplePages() {
        // The page takes its question id from the current example, so this has to be set before a
        // page is created.
        makeCurrent(55);
        bed.listen({"exma3", "exma4"});
        // fl2 reports a picture that arrived and fl3 one that failed. Both may set loadedAt, but
        // only the first event does, as 0 stands for "none yet"; loads counts arrivals alone.
        bed.stage.addEventListener("fl2", [this](platform::display::Event&) {
            if (!loadedAt)
                loadedAt = bed.loop.now();
            ++loads;
        });
        bed.stage.addEventListener("fl3", [this](platform::display::Event&) {
            if (!loadedAt)
                loadedAt = bed.loop.now();
        });
    }

    // A question of its own keeps the response cache from answering for an earlier one.
    static void makeCurrent(int questionID) {
        auto example = std::make_shared<ExampleData>();
        example->movieID = "m1";
        example->questionID = questionID;
        example->time = 12;
        ExampleTable::instance()->setCurrentExample(example);
    }
    // The example page for the question `questionID`, answered with this one entry.
    Example* openWith(int questionID, const Json& entry) {
        makeCurrent(questionID);
        // The answer must be in place before the page is created, because creating it sends the
        // request.
        bed.server.answer(SAMPLE, ok({{"ExerciseDetailList", Json::array({entry})}}));
        return dynamic_cast<Example*>(bed.create(Example::TEMPLATE, bed.document));
    }

    // The example page for an example of `pages` pictures, once its first picture has arrived.
    Example* open(int pages) {
        bed.server.answer(SAMPLE,
                          ok({{"ExerciseDetailList",
                               Json::array({{{"ImageCount", pages},
                                             {"ExerciseContentsImageURL", bed.server.page("q.png")}}})}}));
        auto* page = dynamic_cast<Example*>(bed.create(Example::TEMPLATE, bed.document));
        // The fatal ASSERT macros need a void function, so this only notes the failure and the
        // tests check the pointer again.
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(bed.runUntil([&] { return loadedAt != 0; }));
        return page;
    }
    std::string index(Example* page) {
        return dynamic_cast<orvex::ui::elements::label::Label*>(page->findChild("index"))->getText();
    }
    std::string countdown(Example* page) {
        auto* counter = page->findChild("time");
        // The counter is removed when its time is up; "-" then stands for the missing element.
        return counter
                   ? dynamic_cast<orvex::ui::elements::label::Label*>(counter->findChild("time"))->getText()
                   : "-";
    }
    // A click on the button, then until the pictures asked for have arrived.
    void press(Example* page, const char* button) {
        bed.click(page->findChild(button));
        bed.settle();
        bed.loop.runOnce(20);
    }

    exercising_test::LessonBed bed;
    platform::Millis loadedAt = 0;
    int loads = 0;  // pictures arrived
};

TEST_F(ExamplePages, OnePageLeavesPreviousAndNextWithNothingToDo) {
    Example* page = open(1);
    ASSERT_NE(page, nullptr);
    const auto asked = bed.server.requests(SAMPLE);
    ASSERT_EQ(asked.size(), 1u);
    // The list holds the single id as a number, not as an array.
    EXPECT_EQ(asked[0].body.dump(), R"({"ExerciseIDList":55})");
    EXPECT_EQ(index(page), "1 / 1");
    press(page, "next");
    press(page, "prev");
    EXPECT_EQ(index(page), "1 / 1");
    // Neither button asked for a picture again: the one fetch is from opening the page.
    EXPECT_EQ(bed.server.fetched(), std::vector<std::string>{"q.png"});
}

TEST_F(ExamplePages, ThreePagesAreLeafedThroughWithinTheirBounds) {
    Example* page = open(3);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(index(page), "1 / 3");
    press(page, "prev");
    EXPECT_EQ(index(page), "1 / 3");
    std::vector<std::string> seen;
    // One press more than there are pages to go: the third leaves the index at 3 / 3.
    for (int i = 0; i < 3; ++i) {
        press(page, "next");
        seen.push_back(index(page));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2 / 3", "3 / 3", "3 / 3"}));
    press(page, "prev");
    EXPECT_EQ(index(page), "2 / 3");
    // Four fetches: pages 1, 2 and 3, then page 2 again on the way back. The presses at either end
    // fetch nothing. The wait is needed because the last request may still be on its way to the
    // server.
    ASSERT_TRUE(bed.runUntil([&] { return bed.server.fetched().size() == 4; }));
    EXPECT_EQ(bed.server.fetched(),
              (std::vector<std::string>{"q.png", "q (2).png", "q (3).png", "q (2).png"}));
}

TEST_F(ExamplePages, TheContinueButtonComesElevenSecondsAfterTheFirstPictureAndResumesTheVideo) {
    Example* page = open(3);
    ASSERT_NE(page, nullptr);
    // Becomes empty once the page is destroyed, so the test can tell without touching the page
    // itself.
    platform::WeakRef<Example> watched(page);
    EXPECT_EQ(countdown(page), "10");
    // Leafing through (more pictures arriving) does not restart the count.
    const platform::Millis start = loadedAt;
    // Subtracting now() makes the target a fixed time after the first picture, however far the
    // clock has already moved. At 2500 ms two whole seconds are gone, so 10 has become 8.
    bed.loop.advance(start + 2500 - bed.loop.now());
    EXPECT_EQ(countdown(page), "8");
    press(page, "next");
    // The second page arrives (waiting in real time: the virtual clock stands still).
    ASSERT_TRUE(bed.loop.runUntil([&] { return loads == 2; }, 5000));
    // The last millisecond before the end: ten whole seconds are gone, the counter shows 0, and
    // the page is still disabled without a button.
    bed.loop.advance(start + 10999 - bed.loop.now());
    EXPECT_EQ(countdown(page), "0");
    EXPECT_EQ(page->findChildDeeply("continue"), nullptr);
    EXPECT_FALSE(page->enabled());
    EXPECT_TRUE(bed.heard().empty());
    // Reaches 11000 ms. The count shows 10 during the first second and 0 during the eleventh, so
    // it takes eleven seconds and not ten.
    bed.loop.advance(1);
    EXPECT_EQ(bed.heard(), std::vector<std::string>{"exma4"});
    EXPECT_EQ(page->findChild("time"), nullptr);
    Element* resume = page->findChildDeeply("continue");
    ASSERT_NE(resume, nullptr);
    EXPECT_TRUE(page->enabled());

    bed.click(resume);
    // The second click must not send another exma3.
    bed.click(resume);
    // heard() lists only what came since it was last read, so the exma4 from above is not
    // repeated.
    EXPECT_EQ(bed.heard(), std::vector<std::string>{"exma3"});
    EXPECT_EQ(ExampleTable::instance()->getCurrentExample(), nullptr);
    // After the click the page stays for four more frames and is gone with the fifth.
    bed.loop.runFrames(4);
    EXPECT_TRUE(watched.get());
    bed.loop.runFrames(1);
    EXPECT_FALSE(watched.get());
}

TEST_F(ExamplePages, AFailedPictureStartsTheCountdownAsWell) {
    bed.server.answer(SAMPLE,
                      ok({{"ExerciseDetailList",
                           Json::array({{{"ImageCount", 1},
                                         {"ExerciseContentsImageURL", bed.server.media("none.png")}}})}}));
    auto* page = dynamic_cast<Example*>(bed.create(Example::TEMPLATE, bed.document));
    ASSERT_NE(page, nullptr);
    auto* counter = dynamic_cast<pages::theater::example::TimeCounter*>(page->findChild("time"));
    ASSERT_NE(counter, nullptr);
    // The count waits for the result of the picture, so it stands still right after creation.
    EXPECT_FALSE(counter->counting());
    ASSERT_TRUE(bed.runUntil([&] { return counter->counting(); }));
    // The virtual clock has not moved on since the failure, so the full eleven seconds are needed
    // here.
    bed.loop.advance(11000);
    EXPECT_NE(page->findChildDeeply("continue"), nullptr);
}

TEST_F(ExamplePages, AnUnusablePictureAddressCountsAsAFailedLoad) {
    struct Case {
        const char* name;
        Json entry;
    };
    // Four entries without a usable address and one good one for comparison; all five must go
    // through the same countdown.
    const std::vector<Case> cases{
        {"empty", {{"ImageCount", 1}, {"ExerciseContentsImageURL", ""}}},
        {"missing", {{"ImageCount", 1}}},
        {"null", {{"ImageCount", 1}, {"ExerciseContentsImageURL", nullptr}}},
        {"number", {{"ImageCount", 1}, {"ExerciseContentsImageURL", 7}}},
        {"ok", {{"ImageCount", 1}, {"ExerciseContentsImageURL", bed.server.page("q.png")}}},
    };
    // Each round takes an id of its own, 101 to 105, so the response cache cannot answer with an
    // earlier entry.
    int question = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the wait below would end at once on the time of the previous page.
        loadedAt = 0;
        Example* page = openWith(++question, c.entry);
        ASSERT_NE(page, nullptr);
        platform::WeakRef<Example> watched(page);
        auto* counter = dynamic_cast<pages::theater::example::TimeCounter*>(page->findChild("time"));
        ASSERT_NE(counter, nullptr);
        ASSERT_TRUE(bed.runUntil([&] { return loadedAt != 0; }));
        EXPECT_TRUE(counter->counting());
        // The page count comes from ImageCount alone, so it shows even when no picture can be
        // loaded.
        EXPECT_EQ(index(page), "1 / 1");
        bed.loop.advance(loadedAt + 10999 - bed.loop.now());
        EXPECT_EQ(countdown(page), "0");
        EXPECT_EQ(page->findChildDeeply("continue"), nullptr);
        EXPECT_TRUE(bed.heard().empty());
        bed.loop.advance(1);
        EXPECT_EQ(bed.heard(), std::vector<std::string>{"exma4"});
        Element* resume = page->findChildDeeply("continue");
        ASSERT_NE(resume, nullptr);
        bed.click(resume);
        EXPECT_EQ(bed.heard(), std::vector<std::string>{"exma3"});
        // The next round starts only when this page is destroyed, so its events cannot mix with
        // those of the next one.
        ASSERT_TRUE(bed.runUntil([&] { return !watched.get(); }));
    }
    // Only the usable address was fetched.
    EXPECT_EQ(bed.server.fetched(), std::vector<std::string>{"q.png"});
}

TEST_F(ExamplePages, ThePageCountReadsNumericTextsAndIsAtLeastOne) {
    struct Case {
        const char* name;
        Json count;  // null: no ImageCount at all
        int pages;
    };
    // A number or a numeric text is taken as it is; zero, a negative number, other text and a
    // missing count all give one page.
    const std::vector<Case> cases{{"text 3", "3", 3}, {"number 3", 3, 3},      {"0", 0, 1},
                                  {"-2", -2, 1},      {"missing", nullptr, 1}, {"text x", "x", 1}};
    int question = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json entry{{"ExerciseContentsImageURL", bed.server.page("q.png")}};
        // A null count leaves the key out altogether, which is not the same as sending null.
        if (!c.count.is_null())
            entry["ImageCount"] = c.count;
        Example* page = openWith(++question, entry);
        ASSERT_NE(page, nullptr);
        // The index reads "0 / 0" until the answer is in.
        ASSERT_TRUE(bed.runUntil([&] { return index(page) != "0 / 0"; }));
        const std::string last = std::to_string(c.pages);
        EXPECT_EQ(index(page), "1 / " + last);
        // Next stops at the last page.
        for (int i = 0; i < 4; ++i) bed.click(page->findChild("next"));
        // Four clicks are more than the largest case of three pages needs, so each case ends at
        // its last page.
        EXPECT_EQ(index(page), last + " / " + last);
        // Removed by hand, since this test does not wait for the countdown that would otherwise
        // end the page.
        page->removeFromStage();
        bed.loop.runFrames(1);
    }
}

TEST_F(ExamplePages, AnotherDueExampleRemovesThePageAtOnce) {
    Example* page = open(1);
    ASSERT_NE(page, nullptr);
    platform::WeakRef<Example> watched(page);
    // exma2 announces another example. The page goes while the event is being sent, so no frame is
    // run before the check.
    bed.document->sendEvent("exma2", true);
    EXPECT_FALSE(watched.get());
    EXPECT_TRUE(bed.heard().empty());  // the video is not told to resume
}

TEST_F(ExamplePages, AnExampleWithoutPagesEndsAtOnce) {
    bed.server.answer(SAMPLE, ok({{"ExerciseDetailList", Json::array()}}));
    auto* page = dynamic_cast<Example*>(bed.create(Example::TEMPLATE, bed.document));
    ASSERT_NE(page, nullptr);
    platform::WeakRef<Example> watched(page);
    // With an empty list there is no picture to wait for and so no countdown: the page sends
    // exma3, clears the current example and goes without a click.
    ASSERT_TRUE(bed.runUntil([&] { return !watched.get(); }));
    EXPECT_EQ(bed.heard(), std::vector<std::string>{"exma3"});
    EXPECT_EQ(ExampleTable::instance()->getCurrentExample(), nullptr);
}

}  // namespace
