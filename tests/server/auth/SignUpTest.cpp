// A sign-up writes the user and its first token as one transaction.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "store/sqlite/SqliteStore.h"

namespace server::store {
namespace {

// Each test opens a real database in a temporary folder of its own, removed afterwards.
class SignUpTest : public ::testing::Test {
protected:
    static std::filesystem::path folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-signup-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so pattern holds the real folder name
        // afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        return pattern;
    }
    void TearDown() override {
        // With an error_code remove_all does not throw, so a failed cleanup does not fail the
        // test.
        std::error_code error;
        std::filesystem::remove_all(data, error);
    }
    static UserRecord user(const std::string& name) {
        UserRecord user;
        user.name = name;
        user.passwordHash = "hash";
        user.created = 100;
        return user;
    }

    // Must stay above store: members are initialised in order, and the store opens its file in
    // this folder.
    std::filesystem::path data = folder();
    sqlite::SqliteStore store{data / "orbilo.db"};
};

TEST_F(SignUpTest, TheUserAndItsTokenAreWrittenTogether) {
    auto id = store.addUserWithToken(user("pupil"), TokenRecord{"h1", 0, 5000}, 1000);
    ASSERT_TRUE(id);
    auto token = store.token("h1");
    ASSERT_TRUE(token);
    // The record was passed with user id 0; the store puts in the id of the new user.
    EXPECT_EQ(token->userId, *id);
    EXPECT_EQ(store.userByName("pupil")->id, *id);
}

TEST_F(SignUpTest, ATakenNameWritesNothing) {
    ASSERT_TRUE(store.addUserWithToken(user("pupil"), TokenRecord{"h1", 0, 5000}, 1000));
    // A taken name gives an empty result, while a taken token hash throws.
    EXPECT_FALSE(store.addUserWithToken(user("pupil"), TokenRecord{"h2", 0, 5000}, 1000));
    EXPECT_FALSE(store.token("h2"));
}

TEST_F(SignUpTest, AFailedTokenWriteLeavesNoUser) {
    // A token whose hash is taken cannot be written; the user written before it in the same sign-up
    // must go with it.
    ASSERT_TRUE(store.addUserWithToken(user("first"), TokenRecord{"same", 0, 5000}, 1000));
    EXPECT_ANY_THROW(store.addUserWithToken(user("second"), TokenRecord{"same", 0, 5000}, 1000));
    EXPECT_FALSE(store.userByName("second"));
    // The name is free again, so no half-made user blocks a second try.
    EXPECT_TRUE(store.addUserWithToken(user("second"), TokenRecord{"other", 0, 5000}, 1000));
}

TEST_F(SignUpTest, ExpiredTokensAreSweptOnTheWay) {
    ASSERT_TRUE(store.addUserWithToken(user("old"), TokenRecord{"old", 0, 500}, 100));
    // At time 1000 the first token, which ran out at 500, is removed by this sign-up.
    ASSERT_TRUE(store.addUserWithToken(user("new"), TokenRecord{"new", 0, 5000}, 1000));
    EXPECT_FALSE(store.token("old"));
    EXPECT_TRUE(store.token("new"));
}

}  // namespace
}  // namespace server::store
