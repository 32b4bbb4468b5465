/*
 * Checks the rules for account names and passwords: checkName and checkPassword give nothing for a
 * valid text and a message otherwise, while Utf8::length counts characters and gives no value for
 * malformed UTF-8.
 */
#include "auth/AccountRules.h"

#include <gtest/gtest.h>

#include "util/Utf8.h"

namespace server::auth {
namespace {

TEST(AccountRulesTest, LengthsCountCharactersNotBytes) {
    EXPECT_EQ(util::Utf8::length("学习abc"), 5u);
    EXPECT_FALSE(util::Utf8::length("\xe5\xad"));      // cut in the middle of a character
    EXPECT_FALSE(util::Utf8::length("\xc0\xaf"));      // overlong "/"
    EXPECT_FALSE(util::Utf8::length("\xed\xa0\x80"));  // a surrogate
    // 7+7+2 = 16 characters, 48 bytes, still pass; the 17 of the next name do not.
    EXPECT_FALSE(AccountRules::checkName("十六个字的名字十六个字的名字十六"));
    EXPECT_TRUE(AccountRules::checkName("十七个字的名字十七个字的名字十七个"));
}

TEST(AccountRulesTest, BlanksAndControlCharactersAreInvalid) {
    // The blanks include the full-width one, U+3000, and 0x7f is the delete character.
    for (const char* name : {"a b", "a\u3000b", " a", "a\n", "a\x7f"}) {
        EXPECT_EQ(AccountRules::checkName(name), "无效用户名") << name;
        EXPECT_EQ(AccountRules::checkPassword(name), "无效密码") << name;
    }
    EXPECT_FALSE(AccountRules::checkName("O'Brien;--"));
}

}  // namespace
}  // namespace server::auth
