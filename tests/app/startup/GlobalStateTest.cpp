/*
 * Checks the application-wide key and value store: what unset keys return, that a later write
 * replaces an earlier one, and that values keep their kind and shared lists their identity.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Portal.h"
#include "app/GlobalState.h"

namespace {

// The store is one instance for the whole process, so it is emptied before and after each test to
// keep values from leaking into others.
class GlobalStateTest : public ::testing::Test {
protected:
    GlobalStateTest() { state.clear(); }
    ~GlobalStateTest() override { state.clear(); }
    app::GlobalState& state = app::GlobalState::instance();
};

TEST_F(GlobalStateTest, KeysNeverSetReadAsAbsent) {
    EXPECT_FALSE(state.has(Portal::CURRENT_QUESTION_INDEX));
    EXPECT_EQ(state.get(Portal::CURRENT_QUESTION_INDEX).toInt(), 0) << "gb6 before any question list";
    EXPECT_EQ(state.get(Portal::CURRENT_QUESTION_INDEX).toNumber(), 0);
    EXPECT_TRUE(state.get(Portal::CURRENT_QUESTIONS).isNull()) << "gb5 before any question list";
    // An unset key can be read as a number, as null or as JSON without a check by the caller.
    EXPECT_EQ(state.get(Portal::CURRENT_QUESTIONS).json(), nullptr);
}

TEST_F(GlobalStateTest, WritersOverwriteAndValuesKeepTheirKind) {
    auto questions =
        std::make_shared<orvex::Value::Json>(orvex::Value::Json::array({{{"ID", 1}}, {{"ID", 2}}}));
    state.set(Portal::CURRENT_QUESTIONS, questions);
    state.set(Portal::CURRENT_QUESTION_INDEX, 0);
    // Mirrors how a reader steps to the next question: 0 is read, 1 is written back, and the kind
    // must still be Integer.
    state.set(Portal::CURRENT_QUESTION_INDEX, state.get(Portal::CURRENT_QUESTION_INDEX).toInt() + 1);

    // Comparing the pointers proves that the list is shared, which equal contents would not.
    EXPECT_EQ(state.get(Portal::CURRENT_QUESTIONS).json(), questions) << "the same shared list, not a copy";
    EXPECT_EQ(state.get(Portal::CURRENT_QUESTION_INDEX).kind(), orvex::Value::Kind::Integer);
    EXPECT_EQ(state.get(Portal::CURRENT_QUESTION_INDEX).toInt(), 1);
    state.set(Portal::SETUP_VERSION, "2.1.0");
    EXPECT_EQ(state.get("gb9").toText(), "2.1.0") << "the constants are the keys themselves";
}

}  // namespace
