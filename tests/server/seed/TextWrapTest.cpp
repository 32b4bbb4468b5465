/*
 * Checks where TextWrap::lines breaks mixed text for a given size and width, including forced
 * breaks and punctuation that must not be parted from its neighbour.
 */
#include "seed/TextWrap.h"

#include <gtest/gtest.h>

namespace server::seed {
namespace {

TEST(TextWrapTest, ChineseBreaksAnywhereLatinAtBlanks) {
    // At size 10 a width of 30 holds three of these characters, so six make two lines.
    EXPECT_EQ(TextWrap::lines("一二三四五六", 10, 30), (std::vector<std::string>{"一二三", "四五六"}));
    EXPECT_EQ(TextWrap::lines("We lived in a house", 10, 60),
              (std::vector<std::string>{"We lived", "in a house"}));
    EXPECT_EQ(TextWrap::lines("第一行\n第二行", 10, 300), (std::vector<std::string>{"第一行", "第二行"}));
}

TEST(TextWrapTest, PunctuationStaysWithItsNeighbour) {
    // "。" never starts a line and "（" never ends one.
    EXPECT_EQ(TextWrap::lines("一二三。四", 10, 30), (std::vector<std::string>{"一二", "三。四"}));
    EXPECT_EQ(TextWrap::lines("一二（三）", 10, 30), (std::vector<std::string>{"一二", "（三）"}));
}

}  // namespace
}  // namespace server::seed
