// The login history: order of first login, the three latest users, deleting users, and
// passwords kept only in the platform's credential store.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/data/cache/ZlibCodec.h"
#include "pages/login/data/LogTable.h"
#include "platform/secrets/CredentialStore.h"
#include "support/TempDir.h"

namespace {

using pages::login::data::LogTable;
using pages::login::data::UserData;

// Users of this process: the credential store is shared with the other test processes.
int userID(int n) {
    // With process ID 4321, userID(1) is 500'432'101. The base keeps these IDs clear of those
    // AccountServer hands out, and the largest result, about 600 million, fits an int. Keep n
    // below 100, or it runs into the next process's range.
    return 500'000'000 + static_cast<int>(getpid() % 1'000'000) * 100 + n;
}

bool credentialStoreAvailable() {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    platform::secrets::CredentialStore store;
    return store.get("lgn/probe").status != platform::secrets::SecretStatus::Unavailable;
}

class LogTableTest : public ::testing::Test {
protected:
    // Only userID(0) to userID(9) are cleaned up, so a test that stores a password must stay
    // within them.
    void TearDown() override {
        if (!credentialStoreAvailable())
            return;
        platform::secrets::CredentialStore store;
        for (int n = 0; n < 10; ++n) (void)store.remove(LogTable::passwordKey(userID(n)));
    }

    // The IDs in table order, which the tests compare to check that records keep their place. The
    // cast is dereferenced unchecked, so each record must be a UserData.
    std::vector<int> ids(const LogTable& table) const {
        std::vector<int> found;
        for (const auto& record : table.datas())
            found.push_back(std::dynamic_pointer_cast<UserData>(record)->ID);
        return found;
    }

    std::string fileBytes() const {
        std::ifstream in(folder.path() / "lgn.data", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // googletest builds a new fixture for each test, so no test finds the file of another.
    test::TempDir folder;
};

TEST_F(LogTableTest, StartsWithNoCurrentUserAndTheSignedInHomeAsGoToPage) {
    LogTable table(LogTable::NAME, folder.path());
    EXPECT_EQ(table.getCurrentUser(), nullptr);
    EXPECT_EQ(table.getgotopageTemplate(), "library.Page");
    EXPECT_TRUE(table.getLatestUsers().empty());
}

// The second login of userID(1) changes every field given, yet the record stays ahead of
// userID(2).
TEST_F(LogTableTest, ASecondLoginUpdatesTheRecordWithoutMovingIt) {
    LogTable table(LogTable::NAME, folder.path());
    table.userLogin(userID(1), "amy", "", 1, 10, 3, "a.png", 0);
    table.userLogin(userID(2), "bo", "", 0, 11, 4, "", 0);
    table.userLogin(userID(1), "amy2", "", 2, 12, 5, "b.png", 1);

    EXPECT_EQ(ids(table), (std::vector<int>{userID(1), userID(2)}));
    auto amy = table.at<UserData>(0);
    EXPECT_EQ(amy->name, "amy2");
    EXPECT_EQ(amy->sex, 2);
    EXPECT_EQ(amy->school, 12);
    EXPECT_EQ(amy->grade, 5);
    EXPECT_EQ(amy->picture, "b.png");
    EXPECT_EQ(amy->disabled, 1);
    // Compares pointers: the current user is the very record in the table, not a copy with equal
    // fields.
    EXPECT_EQ(table.getCurrentUser(), amy);

    // The order and the fields survive the file; the current user and go-to page do not.
    table.setgotopageTemplate("notepad.Page");
    // A second table on the same folder can know only what save() wrote, which separates stored
    // state from state held in memory.
    ASSERT_TRUE(table.save().ok());
    LogTable reread(LogTable::NAME, folder.path());
    EXPECT_EQ(ids(reread), (std::vector<int>{userID(1), userID(2)}));
    EXPECT_EQ(reread.at<UserData>(0)->name, "amy2");
    EXPECT_EQ(reread.at<UserData>(0)->picture, "b.png");
    EXPECT_EQ(reread.getCurrentUser(), nullptr);
    EXPECT_EQ(reread.getgotopageTemplate(), "library.Page");

    table.clearcurrentUser();
    EXPECT_EQ(table.getCurrentUser(), nullptr);
}

TEST_F(LogTableTest, LatestUsersAreTheLastThreeRecordsLastFirst) {
    LogTable table(LogTable::NAME, folder.path());
    const std::vector<std::string> names{"A", "B", "C", "D"};
    // Four logins for three places: the table holds A, B, C, D, so the latest users are D, C, B
    // and A drops out.
    for (int i = 0; i < 4; ++i) table.userLogin(userID(i), names[i], "", 0, 0, 0, "", 0);

    std::vector<std::string> latest;
    for (const auto& user : table.getLatestUsers()) latest.push_back(user->name);
    EXPECT_EQ(latest, (std::vector<std::string>{"D", "C", "B"}));

    // A returning user keeps the place of the first login, so A stays hidden.
    table.userLogin(userID(0), "A", "", 0, 0, 0, "", 0);
    latest.clear();
    for (const auto& user : table.getLatestUsers()) latest.push_back(user->name);
    EXPECT_EQ(latest, (std::vector<std::string>{"D", "C", "B"}));
}

TEST_F(LogTableTest, DeletingAUserRemovesEveryRecordOfThatIDAndTheCurrentUser) {
    LogTable table(LogTable::NAME, folder.path());
    table.userLogin(userID(1), "amy", "", 0, 0, 0, "", 0);
    table.userLogin(userID(2), "bo", "", 0, 0, 0, "", 0);
    // A second record of the same ID, as an older file could hold.
    auto twin = std::make_shared<UserData>();
    // Pushed directly, because userLogin() would update the existing record instead of adding a
    // second one.
    twin->load(userID(1), "amy", 0, 0, 0, "", 0);
    table.push(twin);
    // The login of bo made him the current user; this makes amy current again, so the deletion
    // below has a current user to clear.
    table.userLogin(userID(1), "amy", "", 0, 0, 0, "", 0);

    table.deleteUser(userID(1));
    // The table held amy, bo and the twin. A deletion that stopped at the first match would leave
    // the twin behind.
    EXPECT_EQ(ids(table), (std::vector<int>{userID(2)}));
    EXPECT_EQ(table.getCurrentUser(), nullptr);

    table.deleteUser(userID(9));  // nobody of that ID: nothing changes
    EXPECT_EQ(ids(table), (std::vector<int>{userID(2)}));
}

TEST_F(LogTableTest, PasswordsLiveInTheCredentialStoreOnlyAndLeaveWithTheirUser) {
    if (!credentialStoreAvailable())
        GTEST_SKIP() << "no credential store: run the tests through scripts/test";
    const std::string password = "Zq9-secret-pw";
    LogTable table(LogTable::NAME, folder.path());
    EXPECT_TRUE(table.userLogin(userID(1), "amy", password, 0, 0, 0, "", 0));
    ASSERT_TRUE(table.save().ok());

    EXPECT_EQ(table.readPassword(userID(1)), password);
    // Nothing was stored for this user, which reads as nullopt and not as an empty password.
    EXPECT_EQ(table.readPassword(userID(2)), std::nullopt);
    const std::string bytes = fileBytes();
    // Guards the next step: below 36 bytes the unsigned subtraction would wrap around to a huge
    // length, and below 20 substr() would throw.
    ASSERT_GE(bytes.size(), 36u);
    auto payload =
        orvex::data::cache::ZlibCodec::inflate(std::string_view(bytes).substr(20, bytes.size() - 36));
    ASSERT_TRUE(payload.ok());
    // Finding the name shows that the payload really was inflated to readable text; only then does
    // the missing password below mean anything.
    EXPECT_NE(payload.value().find("amy"), std::string::npos);
    EXPECT_EQ(payload.value().find(password), std::string::npos);
    // Searches the raw file as well, since its first 20 and last 16 bytes are not part of the
    // inflated payload.
    EXPECT_EQ(bytes.find(password), std::string::npos);

    // A new password replaces the one remembered.
    EXPECT_TRUE(table.userLogin(userID(1), "amy", "second-pw", 0, 0, 0, "", 0));
    EXPECT_EQ(table.readPassword(userID(1)), "second-pw");

    table.deleteUser(userID(1));
    EXPECT_EQ(table.readPassword(userID(1)), std::nullopt);
    platform::secrets::CredentialStore store;
    // Asks the store itself: NotFound shows that the entry is gone, whereas a missing password
    // alone could also come from a store that does not answer.
    EXPECT_EQ(store.get(LogTable::passwordKey(userID(1))).status, platform::secrets::SecretStatus::NotFound);
}

}  // namespace
