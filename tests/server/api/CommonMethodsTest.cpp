// "Common/GetAppVersion" against the release setting, and "Common/GetRunningMode.cfg".
#include <gtest/gtest.h>

#include "server/TestServer.h"
#include "store/SettingKeys.h"

namespace server::testing {
namespace {

using nlohmann::ordered_json;

// Checks how the version answer follows from the release settings and the caller's User-Agent, and
// that the running mode is served to GET. Tests write settings straight into the store of the
// running server and then ask over HTTP, so a setting has to take effect without a restart. Each
// test has its own server, so a release set in one is not offered in another.
class CommonMethodsTest : public ::testing::Test {
protected:
    ordered_json version(const std::string& userAgent) {
        // Sent through raw because call has no parameter for further headers.
        auto result = server.raw("POST", "/api/Common/GetAppVersion", "{}", {{"User-Agent", userAgent}});
        EXPECT_TRUE(result);
        // Without a response the caller gets a null value, whose keys read as null, so its checks
        // fail instead of dereferencing an empty result.
        return result ? ordered_json::parse(result->body) : ordered_json();
    }

    TestServer server;
};

TEST_F(CommonMethodsTest, WithoutAReleaseNothingIsOffered) {
    auto answer = version("vantu (Windows 10) Quor 0.0.1");
    ASSERT_EQ(answer["State"], 1);
    EXPECT_EQ(answer["Data"]["HaveNewVersion"], false);
    EXPECT_TRUE(answer["Data"]["VersionFileURL"].is_string());
    EXPECT_TRUE(answer["Data"]["Version"].is_string());
}

TEST_F(CommonMethodsTest, ANewerReleaseIsOfferedByTheVersionAtTheEndOfTheUserAgent) {
    server.app().store().putSetting(store::SettingKeys::RELEASE_VERSION, "1.10.0");
    struct Case {
        std::string userAgent;
        bool offered;
    };
    // Parts compare as numbers: 1.9.5 is older than 1.10.0 because 9 < 10, although as text
    // "1.9.5" sorts after "1.10.0". In the row with two versions, reading the first, 0.1, would
    // wrongly offer an update.
    for (const Case& c : std::vector<Case>{
             {"vantu (Windows 10 Pro 22H2) Quor 1.9.5", true},
             {"vantu (Android 13) Quor 1.2", true},
             {"vantu (Windows 10) Quor 1.10.0", false},
             {"vantu (Windows 10) Quor 1.10", false},  // 1.10 is 1.10.0
             {"vantu (Windows 10) Quor 2.0.0", false},
             {"vantu (Quor 0.1) Quor 1.11.0 ", false},  // only the last "Quor x.y.z" counts
             {"vantu (Windows 10) Quor", false},        // unreadable: no update
             {"vantu (Windows 10) Quor 1.x", false},
             {"Mozilla/5.0", false},
             {"", false},
         }) {
        auto answer = version(c.userAgent);
        ASSERT_EQ(answer["State"], 1);
        EXPECT_EQ(answer["Data"]["HaveNewVersion"], c.offered) << c.userAgent;
        // Version and address are filled in even when no update is offered. Without a release
        // address in the settings, the address is the server's own plus the version.
        EXPECT_EQ(answer["Data"]["Version"], "1.10.0");
        EXPECT_EQ(answer["Data"]["VersionFileURL"], server.url() + "/releases/1.10.0");
    }
}

TEST_F(CommonMethodsTest, TheReleaseFolderCanLieElsewhere) {
    server.app().store().putSetting(store::SettingKeys::RELEASE_VERSION, "2.1.0");
    server.app().store().putSetting(store::SettingKeys::RELEASE_URL,
                                    "https://downloads.example.org/orbilo/2.1.0");
    auto answer = version("vantu (Windows 10) Quor 1.0.0");
    EXPECT_EQ(answer["Data"]["HaveNewVersion"], true);
    // The address from the settings is returned as it stands, with no version appended.
    EXPECT_EQ(answer["Data"]["VersionFileURL"], "https://downloads.example.org/orbilo/2.1.0");
}

TEST_F(CommonMethodsTest, RunningModeIsAnsweredToGet) {
    auto answer = server.get("Common/GetRunningMode.cfg");
    EXPECT_EQ(answer["State"], 1);
    EXPECT_TRUE(answer["Data"].is_object());
}

}  // namespace
}  // namespace server::testing
