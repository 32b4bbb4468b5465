#pragma once
// One question sheet of the challenge (template "theater.challenge.Question"),
// created with the path text as its data. It shows record "gb6" of the list "gb5":
// the path, "第<i+1>题 / 共<n>题", "<i+1>. <type>", "难度：<difficulty>", the question
// picture and its answer row, and then follows the answer flow of the question
// sheet from the start top 220.

#include <string>
#include <string_view>

#include "common/exercising/QuestionSheet.h"

namespace pages::theater::challenge {

class Question final : public common::exercising::QuestionSheet {
public:
    static constexpr double START_TOP = 220;

    Question();

private:
    void format(orvex::events::OVEvent& event);
    void childrenCreated(orvex::events::OVEvent& event);
    void print(std::string_view label, const std::string& text);

    std::string path_;
};

}  // namespace pages::theater::challenge
