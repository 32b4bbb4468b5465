/*
 * Checks a loading icon that counts its holders: fadeIn adds one, fadeOut takes one away, and the
 * icon starts to vanish when none is left. It gains 0.1 a frame and loses 0.05, and it destroys
 * itself at the end of the fade-out. The fixture therefore watches it through a weak reference as
 * well as a plain pointer.
 */
#include <gtest/gtest.h>

#include "app/shell/ShellBed.h"
#include "common/loading/Loading.h"
#include "platform/WeakRef.h"

namespace {

using common::loading::Loading;

class LoadingFader : public ::testing::Test {
protected:
    LoadingFader() {
        root = bed.makeRoot();
        icon =
            dynamic_cast<Loading*>(bed.factory.findTemplate("common.loading.Loading")->createElement(root));
        // Becomes null once the icon is destroyed; after that the plain pointer must not be used.
        watched = icon;
    }
    shell_test::ShellBed bed;
    shell_test::TestRoot* root = nullptr;
    Loading* icon = nullptr;
    platform::WeakRef<Loading> watched;
};

TEST_F(LoadingFader, IsTheCentredTurningRingAndStartsInvisible) {
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->name(), "loading");
    EXPECT_DOUBLE_EQ(icon->x(), 800);
    EXPECT_DOUBLE_EQ(icon->y(), 450);
    EXPECT_DOUBLE_EQ(icon->alpha(), 0);
    EXPECT_EQ(icon->depth(), 0);
}

TEST_F(LoadingFader, NestedHoldersShareOneIconUntilTheLastLetsGo) {
    icon->fadeIn();
    icon->fadeIn();
    icon->fadeOut();
    EXPECT_EQ(icon->depth(), 1);
    // Far more frames than a fade needs, to show that one remaining holder keeps the icon fully
    // visible and at rest.
    bed.loop.runFrames(30);
    ASSERT_TRUE(watched.get());
    EXPECT_EQ(icon->alpha(), 1.0);
    EXPECT_EQ(icon->direction(), 0);

    icon->fadeOut();
    EXPECT_EQ(icon->depth(), 0);
    bed.loop.runFrames(10);
    ASSERT_TRUE(watched.get());
    EXPECT_NEAR(icon->alpha(), 0.5, 1e-9);  // half as fast out as in
    // Nineteen steps of 0.05 leave it just visible and alive; the twentieth removes it.
    bed.loop.runFrames(9);
    ASSERT_TRUE(watched.get());
    bed.loop.runFrames(1);  // twenty steps of 0.05
    EXPECT_FALSE(watched.get());
}

TEST_F(LoadingFader, FadesInInTenFrames) {
    icon->fadeIn();
    bed.loop.runFrames(9);
    EXPECT_NEAR(icon->alpha(), 0.9, 1e-9);
    EXPECT_EQ(icon->direction(), 1);
    bed.loop.runFrames(1);
    EXPECT_EQ(icon->alpha(), 1.0);
    EXPECT_EQ(icon->direction(), 0);
}

TEST_F(LoadingFader, AFadeInDuringTheFadeOutTurnsItBack) {
    icon->fadeIn();
    bed.loop.runFrames(5);
    EXPECT_NEAR(icon->alpha(), 0.5, 1e-9);
    icon->fadeOut();
    // Two steps out take 0.5 to 0.4, and one step back in restores 0.5. The new holder raises the
    // depth to 1 again, so the icon survives the long run below.
    bed.loop.runFrames(2);
    EXPECT_NEAR(icon->alpha(), 0.4, 1e-9);
    icon->fadeIn();
    EXPECT_EQ(icon->direction(), 1);
    bed.loop.runFrames(1);
    EXPECT_NEAR(icon->alpha(), 0.5, 1e-9);
    bed.loop.runFrames(30);
    EXPECT_TRUE(watched.get());
    EXPECT_EQ(icon->alpha(), 1.0);
}

TEST_F(LoadingFader, AFadeOutWithoutHoldersRemovesIt) {
    // The depth drops below zero instead of stopping there. The alpha is already 0, so the first
    // frame ends the fade and removes the icon.
    icon->fadeOut();
    EXPECT_EQ(icon->depth(), -1);
    bed.loop.runFrames(1);
    EXPECT_FALSE(watched.get());
}

}  // namespace
