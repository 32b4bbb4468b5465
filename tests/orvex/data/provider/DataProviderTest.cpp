/*
 * Runs data providers end to end against a local HTTP server: elements built from small templates
 * declare providers in Data tags, bind callbacks to them and call them through outputData. Stage
 * listeners write dat1, dat2 and nterr1 lines to `log`, and callbacks write call lines, so an
 * index into `log` asserts the order of lock, unlock and delivery. A test sets its replies before
 * it calls, then waits with settle() for an empty in-flight list and a minimum number of lines.
 * Where calls must overlap, their paths are held at the server and released in a chosen order.
 */
#include "orvex/data/provider/DataProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/DataServiceFixture.h"
#include "orvex/data/provider/JSON/JSONService.h"
#include "orvex/data/provider/data/JSONData.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/net/Server.h"
#include "platform/system/Trace.h"

namespace {

using orvex::data::provider::DataProvider;
using orvex::data::provider::DataProviderAdapter;
using orvex::data::provider::Receiver;
using orvex::data::provider::data::JSONData;
using orvex::net::Server;
using Json = nlohmann::ordered_json;
using orvex_test::Reply;

// Lets objects built by the class registry, which get no reference to the fixture, write to the
// running test's log. It is set between SetUp and TearDown and null otherwise.
std::vector<std::string>* sharedLog = nullptr;
// Read by the BindingProbe constructor, so a test has to set it before it creates the probe's
// template.
std::string probeProvider;

// Binds in its constructor, before its template is formatted.
class BindingProbe : public orvex::ui::elements::element::Element {
public:
    BindingProbe() {
        // name() is read when the answer arrives, not when the binding is made, so the log shows
        // the name the template gave the element after construction.
        bindDataInput(probeProvider, [this](const orvex::data::provider::Answer& answer, const std::string&) {
            sharedLog->push_back("call " + name() + " " + answer->dump());
        });
    }
};

// Looks at each answer before passing it on, as the login and signup providers do.
class PeekingProvider : public DataProvider {
public:
    bool adapterInputData(const orvex::data::provider::Answer& answer, const Receiver& receiver,
                          bool fromCache) override {
        // Written before the base method runs, so this line comes ahead of the unlock and of the
        // callbacks' lines.
        sharedLog->push_back(std::string("peek ") + (fromCache ? "cache " : "server ") + answer->dump());
        return DataProvider::adapterInputData(answer, receiver, fromCache);
    }
};

class DataProviderTest : public orvex_test::DataServiceFixture {
protected:
    void SetUp() override {
        DataServiceFixture::SetUp();
        sharedLog = &log;
        auto& registry = orvex::factory::ClassRegistry::instance();
        registry.add<BindingProbe>("tests.data.BindingProbe");
        registry.add<PeekingProvider>("tests.data.PeekingProvider");
        // The sink captures this test object, so the previous one is kept and put back in
        // TearDown. What the base SetUp traces is not collected, as it has already run.
        previousSink_ =
            platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    }
    void TearDown() override {
        platform::system::setTraceSink(previousSink_);
        // The base TearDown may still run the loop to finish open calls, and their callbacks write
        // through sharedLog, so the pointer is cleared only afterwards.
        DataServiceFixture::TearDown();
        sharedLog = nullptr;
    }

    DataProviderAdapter& adapter() { return DataProviderAdapter::instance(); }

    // Waits until the server itself has the requests, not merely until they were sent. The path
    // must be on hold() first, or nothing waits at its gate and the wait ends in failure.
    bool arrived(const std::string& method, std::size_t requests = 1) {
        return runUntil([&] { return api.waiting(method) >= requests; });
    }

    std::vector<std::string> traces;

private:
    platform::system::TraceSink previousSink_;
};

TEST_F(DataProviderTest, TheBusyLockSeesEveryCallInFlightUntilTheLastAnswer) {
    api.reply("Course/A", R"({"State":1,"Data":"a"})");
    api.reply("Course/B", R"({"State":1,"Data":"b"})");
    api.hold("Course/A");
    api.hold("Course/B");
    auto* page = element("page", dataTag(name("a"), "Course/A") + dataTag(name("b"), "Course/B"));
    bind(page, name("a"));
    bind(page, name("b"));
    // Sampled inside the unlock event. B ends while A is still open, giving true, then A ends as
    // the last one, giving false. This needs a finished call to leave the in-flight list before
    // dat2 is sent.
    std::vector<bool> inFlightAtUnlock;
    stage.addEventListener(
        "dat2", [&](platform::display::Event&) { inFlightAtUnlock.push_back(adapter().hasJSON()); });

    ASSERT_TRUE(page->outputData(nullptr, name("a")));
    ASSERT_TRUE(page->outputData(nullptr, name("b")));
    EXPECT_EQ(adapter().inFlightCount(), 2u);
    ASSERT_TRUE(arrived("Course/A") && arrived("Course/B"));

    api.release("Course/B");
    ASSERT_TRUE(runUntil([&] { return inFlightAtUnlock.size() == 1; }));
    EXPECT_TRUE(adapter().hasJSON()) << "the first unlock leaves the busy icon up";
    api.release("Course/A");
    // Six lines for two calls: two dat1, two dat2 and two callbacks.
    ASSERT_TRUE(settle(6));
    EXPECT_EQ(inFlightAtUnlock, (std::vector<bool>{true, false}));
    EXPECT_EQ(joined(), "dat1 page " + name("a") + " Course/A\n" + "dat1 page " + name("b") + " Course/B\n" +
                            "dat2 page " + name("b") + " Course/B\n" +
                            "call page {\"State\":1,\"Data\":\"b\"}\n" + "dat2 page " + name("a") +
                            " Course/A\n" + "call page {\"State\":1,\"Data\":\"a\"}\n");
}

TEST_F(DataProviderTest, AFailureWhileAnotherCallIsInFlightReportsAtOnce) {
    api.reply("Course/Slow", R"({"State":1})");
    api.reply("Course/Broken", Reply{500, ""});
    api.hold("Course/Slow");
    auto* page =
        element("page", dataTag(name("slow"), "Course/Slow") + dataTag(name("broken"), "Course/Broken"));
    // Taken inside the error event while Course/Slow is still held at its gate, so true means that
    // the error did not wait for the other call to end.
    bool inFlightAtError = false;
    stage.addEventListener("nterr1",
                           [&](platform::display::Event&) { inFlightAtError = adapter().hasJSON(); });
    ASSERT_TRUE(page->outputData(nullptr, name("slow")));
    ASSERT_TRUE(page->outputData(nullptr, name("broken")));
    ASSERT_TRUE(runUntil([&] { return count("nterr1") == 1; }));
    EXPECT_TRUE(inFlightAtError);
    api.release("Course/Slow");
    // At least two dat1, one nterr1 and the dat2 of the slow call. Nothing is bound here, so no
    // call line can follow that last unlock.
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(log.back(), "dat2 page " + name("slow") + " Course/Slow");
}

TEST_F(DataProviderTest, ACachedAnswerComesOnALaterFrameWithoutLockingAndIsTheSameObject) {
    api.reply("Course/GetCourse", R"({"State":1,"Data":[1,2]})");
    auto* page = element("page", dataTag(name("getCourse"), "Course/GetCourse"));
    // Keeps addresses, not contents: equal pointers prove that both callbacks got one object,
    // where equal text would also fit a copy.
    std::vector<const Json*> answers;
    page->bindDataInput(name("getCourse"), [&](const Answer& answer, const std::string& provider) {
        answers.push_back(answer.get());
        log.push_back("call " + provider);
    });
    ASSERT_TRUE(page->outputData(Json{{"grade", 3}}, name("getCourse")));
    ASSERT_TRUE(settle(3));
    log.clear();

    // Same parameters as before, so the cache answers. The log later holds a call line alone,
    // because this path sends neither dat1 nor dat2.
    ASSERT_TRUE(page->outputData(Json{{"grade", 3}}, name("getCourse")));
    EXPECT_TRUE(log.empty()) << "never inside outputData";
    EXPECT_FALSE(adapter().hasJSON());
    frames(2);
    EXPECT_EQ(joined(), "call " + name("getCourse") + "\n");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], answers[1]) << "the stored answer itself is handed out";
    EXPECT_EQ(api.count("Course/GetCourse"), 1u);

    // The number 3 and the string "3" serialize differently, as {"grade":3} and {"grade":"3"}, so
    // the second one misses the cache and raises the request count to 2.
    ASSERT_TRUE(page->outputData(Json{{"grade", "3"}}, name("getCourse")));
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(api.count("Course/GetCourse"), 2u) << "another parameter text is another key";
}

TEST_F(DataProviderTest, ACachedAnswerServesForTwentyMinutesOnTheVirtualClock) {
    api.reply("Course/GetCourse", R"({"State":1})");
    auto* page = element("page", dataTag(name("getCourse"), "Course/GetCourse"));
    ASSERT_TRUE(page->outputData(nullptr, name("getCourse")));
    ASSERT_TRUE(settle(2));
    // The limit is inclusive: an entry aged exactly LIFETIME_MS is still served. Waiting in
    // settle() does not move the virtual clock, so the age comes from advance() and not from the
    // network.
    loop.advance(JSONData::LIFETIME_MS);
    ASSERT_TRUE(page->outputData(nullptr, name("getCourse")));
    frames(2);
    EXPECT_EQ(api.count("Course/GetCourse"), 1u) << "still served at 1,200,000 ms";
    loop.advance(1);
    ASSERT_TRUE(page->outputData(nullptr, name("getCourse")));
    // Four lines in total: dat1 and dat2 for each of the two real requests. The cached call in
    // between adds none, since it does not lock and nothing is bound.
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(api.count("Course/GetCourse"), 2u) << "gone at 1,200,001 ms";
}

TEST_F(DataProviderTest, ACallWithoutCachingAlwaysAsksAndRefreshesTheEntry) {
    api.reply("Course/GetCourse", R"({"State":1,"Data":"old"})");
    auto* page = element("page", dataTag(name("getCourse"), "Course/GetCourse"));
    bind(page, name("getCourse"));
    ASSERT_TRUE(page->outputData(nullptr, name("getCourse")));
    ASSERT_TRUE(settle(3));
    api.reply("Course/GetCourse", R"({"State":1,"Data":"new"})");
    // The third argument keeps the broadcast on and the fourth turns the cache lookup off. The
    // answer is stored all the same, which is why the next ordinary call gets "new" with the
    // request count still at 2.
    ASSERT_TRUE(page->outputData(nullptr, name("getCourse"), true, false));
    ASSERT_TRUE(settle(6));
    log.clear();
    ASSERT_TRUE(page->outputData(nullptr, name("getCourse")));
    frames(2);
    EXPECT_EQ(joined(), "call page {\"State\":1,\"Data\":\"new\"}\n");
    EXPECT_EQ(api.count("Course/GetCourse"), 2u);
}

TEST_F(DataProviderTest, CachedAnswersBelongToTheLoginTheyWereFetchedWith) {
    api.reply("Course/GetErrorCourseInfo", R"({"State":1})");
    auto* page = element("page", dataTag(name("getRange"), "Course/GetErrorCourseInfo"));
    // Serves both outcomes: the frames deliver a cached answer, and settle(0) waits only for open
    // calls to end. An ASSERT inside the lambda leaves the lambda, not the test, so the counts
    // checked after each ask() matter.
    auto ask = [&] {
        log.clear();
        ASSERT_TRUE(page->outputData(nullptr, name("getRange")));
        frames(2);
        ASSERT_TRUE(settle(0));
    };
    Server::addToken("Bearer", "pupil-a");
    ask();
    EXPECT_EQ(api.count("Course/GetErrorCourseInfo"), 1u);
    Server::removeToken();
    ask();
    EXPECT_EQ(api.count("Course/GetErrorCourseInfo"), 2u) << "logged out: the empty token";
    EXPECT_FALSE(api.requests().back().hasHeader("authorization"));
    Server::addToken("Bearer", "pupil-b");
    ask();
    EXPECT_EQ(api.count("Course/GetErrorCourseInfo"), 3u) << "another login";
    EXPECT_EQ(api.requests().back().header("authorization"), "Bearer pupil-b");
    // Coming back to the first token finds its entry still there: four asks cause three requests,
    // so a change of login selects other entries and does not empty the cache.
    Server::addToken("Bearer", "pupil-a");
    ask();
    EXPECT_EQ(api.count("Course/GetErrorCourseInfo"), 3u) << "the first login's entry again";
}

TEST_F(DataProviderTest, ABroadcastReachesEveryBindingAndASingleCallOnlyTheCaller) {
    // State 0 answers are not cached, so each of the three calls below really goes to the server
    // and logs its own lock and unlock.
    api.reply("Course/GetCourse", R"({"State":0})");
    auto* first = element("first", dataTag(name("getCourse"), "Course/GetCourse"));
    auto* second = element("second");
    auto* stranger = element("stranger");
    // Bound before `first` on purpose: the broadcast must follow the order of binding, not the
    // order in which the elements were created or who made the call.
    bind(second, name("getCourse"));
    bind(first, name("getCourse"));

    ASSERT_TRUE(first->outputData(nullptr, name("getCourse")));
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(log[2], "call second {\"State\":0}") << "binding order";
    EXPECT_EQ(log[3], "call first {\"State\":0}");

    log.clear();
    // With false as third argument only the caller's own binding is served, so three lines are
    // expected instead of four.
    ASSERT_TRUE(first->outputData(nullptr, name("getCourse"), false));
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(count("call"), 1u);
    EXPECT_EQ(log.back(), "call first {\"State\":0}");

    log.clear();
    // The caller has no binding of its own, and the other two must not get its answer. Only the
    // lock and unlock lines remain.
    ASSERT_TRUE(stranger->outputData(nullptr, name("getCourse"), false));
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(joined(), "dat1 stranger " + name("getCourse") + " Course/GetCourse\n" + "dat2 stranger " +
                            name("getCourse") + " Course/GetCourse\n");
}

TEST_F(DataProviderTest, AnAnswerForAnElementDestroyedMeanwhileReachesNobodyAndStillUnlocks) {
    api.reply("Course/GetCourse", R"({"State":0})");
    api.hold("Course/GetCourse");
    auto* caller = element("caller", dataTag(name("getCourse"), "Course/GetCourse"));
    auto* other = element("other");
    bind(caller, name("getCourse"));
    bind(other, name("getCourse"));
    auto* provider = adapter().findProvider(name("getCourse"));
    ASSERT_TRUE(caller->outputData(nullptr, name("getCourse"), false));
    ASSERT_TRUE(arrived("Course/GetCourse"));
    // Removed while the request waits at the gate. Its binding goes at once, so the count drops
    // from 2 to 1, and the answer later finds no receiver. The unlock must still come, now with
    // the document `root` as its origin, or the busy lock would stay up.
    caller->removeFromStage();
    EXPECT_EQ(provider->bindingCount(), 1u);
    api.release("Course/GetCourse");
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(log.back(), "dat2 root " + name("getCourse") + " Course/GetCourse") << "the document unlocks";
    EXPECT_EQ(count("call"), 0u);

    // The gate was opened by release(), so it has to be closed again for the broadcast half of the
    // test.
    api.hold("Course/GetCourse");
    auto* third = element("third");
    bind(third, name("getCourse"));
    log.clear();
    ASSERT_TRUE(third->outputData(nullptr, name("getCourse")));
    ASSERT_TRUE(arrived("Course/GetCourse"));
    third->removeFromStage();
    api.release("Course/GetCourse");
    // Three lines: dat1 from `third`, dat2 and one call from `other`, whose binding has survived
    // from the first half.
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(log.back(), "call other {\"State\":0}") << "a broadcast skips the destroyed element";
    EXPECT_EQ(count("call"), 1u);
}

TEST_F(DataProviderTest, AnAutoProviderCallsOncePerFormattedElementCacheFirst) {
    api.reply("Course/GetCourse", R"({"State":1})");
    api.reply("Course/GetRefusal", R"({"State":0})");
    // The attribute text grade:3 is sent as {"grade":"3"}, with the value as a string. A tag
    // without parameters sends the body null.
    const std::string tags =
        dataTag(name("cached"), "Course/GetCourse", R"(auto="true" parameters="grade:3")") +
        dataTag(name("refused"), "Course/GetRefusal", R"(auto="true")");
    create("test.AutoPage",
           R"(<Element x="0" y="0" width="10" height="10" name="auto">)" + tags + "</Element>");
    ASSERT_TRUE(settle(4));
    for (const auto& request : api.requests()) {
        EXPECT_EQ(request.body, request.target == "/api/Course/GetCourse" ? R"({"grade":"3"})" : "null");
    }
    // The template already exists under this name, so create() ignores the empty text and makes a
    // second element from the first one's tags.
    create("test.AutoPage", "");
    frames(2);
    // Four lines come from the first element. The second adds only dat1 and dat2 for the refused
    // call, as its other call is answered from the cache without locking.
    ASSERT_TRUE(settle(6));
    EXPECT_EQ(api.count("Course/GetCourse"), 1u) << "the second element is answered from the cache";
    EXPECT_EQ(api.count("Course/GetRefusal"), 2u) << "a State 0 answer was not cached";
}

TEST_F(DataProviderTest, ANameDeclaredTwiceIsOneProviderWithTheFirstAttributes) {
    api.reply("Course/GetCourse", R"({"State":0})");
    auto* parlour = element("parlour", dataTag(name("getCourse"), "Course/GetCourse"));
    // The second tag differs in method, type and auto, so the checks below would show if one of
    // its attributes replaced those of the first declaration.
    auto* library =
        element("library", dataTag(name("getCourse"), "Course/Other", R"(type="get" auto="true")"));
    auto* provider = adapter().findProvider(name("getCourse"));
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->method(), "Course/GetCourse");
    EXPECT_EQ(provider->type(), "POST");
    EXPECT_FALSE(provider->isAuto());
    bind(parlour, name("getCourse"));
    bind(library, name("getCourse"));
    // Called by the element whose own tag was ignored: the request still goes to Course/GetCourse,
    // and both elements are served as bindings of one provider.
    ASSERT_TRUE(library->outputData(nullptr, name("getCourse")));
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(count("call"), 2u);
    EXPECT_EQ(api.count("Course/Other"), 0u);
}

TEST_F(DataProviderTest, BindingsAskedForBeforeFormattingAreMadeThenAndUnknownNamesAreTraced) {
    api.reply("Course/GetCourse", R"({"State":0})");
    // Must come before create(): the constructor binds to this name while the Data tag that
    // declares the provider, in the same element's template, has not yet been processed.
    probeProvider = name("probe");
    create("test.Probe",
           R"(<Element extend="tests.data.BindingProbe" x="0" y="0" width="1" height="1" name="probe">)" +
               dataTag(name("probe"), "Course/GetCourse", R"(auto="true")") + "</Element>");
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(log.back(), "call probe {\"State\":0}");

    auto* page = element("page");
    // Cleared so that the exact comparison below sees only the two lines for the unknown name, one
    // from binding and one from calling. The call also returns false.
    traces.clear();
    page->bindDataInput("nowhere", logger("page"));
    EXPECT_FALSE(page->outputData(nullptr, "nowhere"));
    EXPECT_EQ(traces, (std::vector<std::string>{R"(Can't find data provider named "nowhere" in binding)",
                                                R"(Can't find data provider named "nowhere" in outputing)"}));
}

TEST_F(DataProviderTest, AnExtendClassSeesEachAnswerBeforeTheElements) {
    api.reply("Account/StudentLogin", R"({"State":1})");
    // One tag names a registered class and the other an unknown one. The failure of the second
    // must leave the first provider usable.
    auto* page = element("page", dataTag(name("studentLogin"), "Account/StudentLogin",
                                         R"(extend="tests.data.PeekingProvider")") +
                                     dataTag(name("broken"), "Course/X", R"(extend="tests.data.Nope")"));
    EXPECT_NE(dynamic_cast<PeekingProvider*>(adapter().findProvider(name("studentLogin"))), nullptr);
    EXPECT_EQ(adapter().findProvider(name("broken")), nullptr) << "nothing half-made is registered";
    EXPECT_EQ(traces.front(), R"(Can't find definition named "tests.data.Nope")");
    bind(page, name("studentLogin"));
    // Sent to the caller only and without the cache, so the peek line reads "server". The order is
    // dat1, peek, dat2, call: the provider sees the answer even before the unlock.
    ASSERT_TRUE(page->outputData(Json{{"UserName", "u"}}, name("studentLogin"), false, false));
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(log[1], "peek server {\"State\":1}");
    EXPECT_EQ(log[2], "dat2 page " + name("studentLogin") + " Account/StudentLogin");
    EXPECT_EQ(log[3], "call page {\"State\":1}");
}

TEST_F(DataProviderTest, CallbacksMayChangeTheBindingsDuringABroadcast) {
    api.reply("Course/GetCourse", R"({"State":0})");
    auto* first = element("first", dataTag(name("getCourse"), "Course/GetCourse"));
    auto* second = element("second");
    auto* late = element("late");
    // Bound first, so it runs while the binding of `second` is still due in the same broadcast.
    // `second` is captured by reference and set to null, which keeps the next run from touching
    // the removed element or binding `late` again.
    first->bindDataInput(name("getCourse"), [&](const Answer&, const std::string&) {
        log.push_back("call first");
        if (second) {
            second->removeFromStage();
            second = nullptr;
            bind(late, name("getCourse"));
        }
    });
    bind(second, name("getCourse"));
    ASSERT_TRUE(first->outputData(nullptr, name("getCourse")));
    ASSERT_TRUE(settle(3));
    EXPECT_EQ(count("call"), 1u) << "the removed binding is skipped, the new one waits";
    log.clear();
    ASSERT_TRUE(first->outputData(nullptr, name("getCourse")));
    // Now dat1, dat2, `first` and `late`: the binding added during the previous broadcast takes
    // part from this one on.
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(log[3], "call late {\"State\":0}");
}

TEST_F(DataProviderTest, TheUnlockComesFromTheElementOfTheLatestCall) {
    api.reply("Course/GetCourse", R"({"State":0})");
    api.hold("Course/GetCourse");
    auto* first = element("first", dataTag(name("getCourse"), "Course/GetCourse"));
    auto* second = element("second");
    // Both calls go through one provider, which keeps only the latest caller as origin. So
    // `second` is named in both unlocks, although `first` made one of the calls.
    ASSERT_TRUE(first->outputData(Json{{"n", 1}}, name("getCourse")));
    ASSERT_TRUE(second->outputData(Json{{"n", 2}}, name("getCourse")));
    ASSERT_TRUE(arrived("Course/GetCourse", 2));
    api.release("Course/GetCourse");
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(log[0], "dat1 first " + name("getCourse") + " Course/GetCourse");
    EXPECT_EQ(log[1], "dat1 second " + name("getCourse") + " Course/GetCourse");
    EXPECT_EQ(log[2], "dat2 second " + name("getCourse") + " Course/GetCourse");
    EXPECT_EQ(log[3], "dat2 second " + name("getCourse") + " Course/GetCourse");
}

TEST_F(DataProviderTest, AnElementBoundTwiceLeavesNoBindingBehind) {
    api.reply("Course/GetCourse", R"({"State":0})");
    auto* twice = element("twice", dataTag(name("getCourse"), "Course/GetCourse"));
    auto* caller = element("caller");
    bind(twice, name("getCourse"));
    bind(twice, name("getCourse"));
    auto* provider = adapter().findProvider(name("getCourse"));
    // The return value is the number of bindings left, here the two of `twice`, and not the number
    // removed.
    EXPECT_EQ(provider->unbindTarget(caller), 2) << "unbinding an element without bindings changes nothing";
    // One removal has to take out both bindings; a search that stopped at the first match would
    // leave a count of 1.
    twice->removeFromStage();
    EXPECT_EQ(provider->bindingCount(), 0u);
    ASSERT_TRUE(caller->outputData(nullptr, name("getCourse")));
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(count("call"), 0u);
}

TEST_F(DataProviderTest, TheInFlightListRemovesOnlyWhatItHolds) {
    auto& registry = adapter();
    auto one = registry.createJSON();
    auto two = registry.createJSON();
    registry.addJSON(one);
    // The list accepts the same object twice and counts both entries, so it takes two removals to
    // empty it. `two` was never added, and removing it must change nothing.
    registry.addJSON(one);
    registry.destroyJOSN(two.get());
    EXPECT_EQ(registry.inFlightCount(), 2u);
    registry.destroyJOSN(one.get());
    EXPECT_TRUE(registry.hasJSON()) << "only the first occurrence leaves";
    // The adapter is shared by the whole process, and TearDown waits for this list to become
    // empty, so the test has to take out everything it added.
    registry.destroyJOSN(one.get());
    EXPECT_FALSE(registry.hasJSON());
}

}  // namespace
