/*
 * Checks how the root answers lock and unlock events from a page: one busy icon, clicks held back,
 * and a release that depends on the calls still in flight. The fixture pairs two things that the
 * tests move separately, the adapter's calls (startCall, endCall) and the events sent by the
 * current page (send with dat1 or dat2). The virtual loop then steps the icon's fades frame by
 * frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/ShellBed.h"
#include "common/loading/Loading.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/JSON/JSONService.h"

namespace {

using common::loading::Loading;
using orvex::data::provider::DataProviderAdapter;

class BusyPrompt : public ::testing::Test {
protected:
    BusyPrompt() {
        bed.addPage("test.Home");
        root = bed.makeRoot();
        root->sendEvent("pag1", true, "test.Home");
        bed.listen({"btn3"});
    }
    ~BusyPrompt() override {
        // The adapter is reached through instance() and outlives the fixture, so calls a test left
        // open are taken out here.
        for (auto& call : calls) adapter.destroyJOSN(call.get());
    }
    // A server call in flight, as the data layer counts them.
    void startCall() {
        calls.push_back(adapter.createJSON());
        adapter.addJSON(calls.back());
    }
    void endCall() {
        adapter.destroyJOSN(calls.front().get());
        calls.erase(calls.begin());
    }
    void send(const char* type) {
        root->currentPage()->sendEvent(type, true, "getCourse", "Course/GetCourse");
    }
    int icons() const {
        int count = 0;
        // Icons that are fading out are still children and count too, unlike in busyIcon().
        for (int i = 0; i < root->numChildren(); ++i)
            count += dynamic_cast<Loading*>(root->getChildAt(i)) != nullptr;
        return count;
    }
    bool clickReachesThePage() {
        // Empties the log first, so the comparison sees this click alone. The point 20, 20 lies
        // within the button, which spans 10 to 110 across and 10 to 60 down.
        bed.heard();
        bed.stage.injectClick(20, 20);
        return bed.heard() == std::vector<std::string>{"btn3 go go"};
    }

    shell_test::ShellBed bed;
    DataProviderAdapter& adapter = DataProviderAdapter::instance();
    std::vector<std::shared_ptr<orvex::data::provider::JSON::JSONService>> calls;
    shell_test::TestRoot* root = nullptr;
};

TEST_F(BusyPrompt, ThreeLocksShowOneIconOnTopAndTheLastUnlockRemovesIt) {
    ASSERT_TRUE(clickReachesThePage());
    for (int i = 0; i < 3; ++i) {
        startCall();
        send("dat1");
    }
    EXPECT_EQ(icons(), 1);
    Loading* icon = root->busyIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(root->getChildIndex(icon), root->numChildren() - 1);
    EXPECT_EQ(icon->name(), "loading");
    EXPECT_DOUBLE_EQ(icon->alpha(), 0);
    bed.loop.runFrames(3);
    EXPECT_NEAR(icon->alpha(), 0.3, 1e-9);
    EXPECT_FALSE(clickReachesThePage());

    // Each call ends before its unlock is sent: two calls remain at the first dat2, one at the
    // second, none at the third.
    endCall();
    send("dat2");
    endCall();
    send("dat2");
    EXPECT_EQ(root->busyIcon(), icon);
    EXPECT_FALSE(clickReachesThePage());

    endCall();
    send("dat2");
    EXPECT_FALSE(root->busyIcon());
    EXPECT_TRUE(clickReachesThePage());
    // The icon deletes itself during the frames below, so the raw pointer can't be used to check
    // that.
    platform::WeakRef<Loading> fading(icon);
    bed.loop.runFrames(60);
    EXPECT_FALSE(fading.get());  // faded out and removed itself
    EXPECT_EQ(icons(), 0);
}

TEST_F(BusyPrompt, AFailureReleasesAtOnceWhateverIsInFlight) {
    startCall();
    startCall();
    send("dat1");
    send("dat1");
    ASSERT_TRUE(root->busyIcon());
    endCall();
    // One of the two calls is still open here, yet the failure has to release the lock.
    root->sendEvent("nterr1", true, "#-1，Null data was received.", "Course/GetCourse");
    EXPECT_FALSE(root->busyIcon());
    EXPECT_FALSE(root->inputBlocked());
    // The other call's later unlock finds nothing to release.
    endCall();
    send("dat2");
    EXPECT_FALSE(root->busyIcon());
}

TEST_F(BusyPrompt, ALockDuringTheFadeOutMakesANewIcon) {
    startCall();
    send("dat1");
    Loading* first = root->busyIcon();
    bed.loop.runFrames(11);
    endCall();
    send("dat2");
    bed.loop.runFrames(2);
    startCall();
    send("dat1");
    ASSERT_TRUE(root->busyIcon());
    // The first icon is still on the root, so its address can't have been reused for the new one.
    EXPECT_NE(root->busyIcon(), first);
    EXPECT_EQ(icons(), 2);  // the former one still fading away
    endCall();
    send("dat2");
}

}  // namespace
