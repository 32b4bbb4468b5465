// Each test of a program starts as if the process were new (support/TestIsolation.h): a
// server call left in flight fails the test that left it, and the next test finds no data
// binding, no response cache and no token of the one before. Checked on a run of two child
// tests of this program, in their order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/data/provider/data/JSONTable.h"
#include "orvex/net/Server.h"
#include "orvex/ui/elements/element/DataBindedSprite.h"
#include "support/Programs.h"
#include "support/TempDir.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* CHILD_MODE = "ORBILO_ISOLATION_CHILD";

TEST(TestIsolation, ACallLeftInFlightFailsItsOwnTestAndTheNextFindsNothingOfIt) {
    test::TempDir folder;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const auto run =
        test::runProgram({self, "--gtest_filter=IsolationChild.*"}, {{CHILD_MODE, "1"}}, folder.path(), 60);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("the test left 1 server call(s) in flight"));
    EXPECT_THAT(run.out, HasSubstr("[  FAILED  ] IsolationChild.LeavesACallInFlight"));
    EXPECT_THAT(run.out, HasSubstr("[       OK ] IsolationChild.StartsAfresh"));
    EXPECT_THAT(run.out, Not(HasSubstr("[  FAILED  ] IsolationChild.StartsAfresh")));
}

// Runs only as the child of the test above.
class IsolationChild : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv(CHILD_MODE))
            GTEST_SKIP() << "runs as a child process of TestIsolation";
    }
};

TEST_F(IsolationChild, LeavesACallInFlight) {
    orvex::data::provider::ProviderBinding::install();
    auto& tables = orvex::data::cache::DataCache::instance();
    ASSERT_NE(tables.getTable<orvex::data::provider::data::JSONTable>(
                  std::string(orvex::data::provider::data::JSONTable::NAME)),
              nullptr);
    orvex::net::Server::addToken("Bearer", "left-behind");
    auto& providers = orvex::data::provider::DataProviderAdapter::instance();
    providers.addJSON(providers.createJSON());
}

TEST_F(IsolationChild, StartsAfresh) {
    EXPECT_EQ(orvex::ui::elements::element::DataBindedSprite::dataBinding(), nullptr);
    EXPECT_FALSE(orvex::data::cache::DataCache::instance().hasTable(
        std::string(orvex::data::provider::data::JSONTable::NAME)));
    EXPECT_EQ(orvex::net::Server::token(), "");
}

}  // namespace
