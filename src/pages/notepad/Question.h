#pragma once
// One question sheet of the revising page (template notepad.Question, named "question":
// below the top bar, clipped, scrolling vertically). When created it takes i := "gb6" and
// the list "gb5"; once its children exist it asks "getQuestion" (GET
// Course/GetErrorQuestionDetail?errorId=<ErrorId of entry i>, for itself, from the cache
// when the entry was fetched within the cache's lifetime). The detail fills "content":
//
//   path ......... Name                       joinTime ..... "加入时间：" CreateTime
//   reviseTimes .. "已练习" PracticeNumber "次"  latestTime ... "上次练习时间：" PracticeTime
//   index ........ "第" i+1 "题 / 共" n "题"      type ......... i+1 ". " QuestionTypeText
//   difficulty ... QuestionLevelText
//
// then the question picture (QuestionContent), the answer row for Options and, later, the
// key (QuestionResult) and explanation (QuestionAnalyze) pictures, laid out from the top
// 300. A detail that names its course and topic also gets the button to its lesson
// (Lesson) at the top right. A refused detail shows the server's Message in a popup and
// leaves the sheet empty.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/exercising/QuestionSheet.h"
#include "orvex/ui/elements/element/DataBinding.h"

namespace pages::notepad {

class Question : public common::exercising::QuestionSheet {
public:
    static constexpr const char* PROVIDER = "getQuestion";
    static constexpr double START_TOP = 300;

    Question();

    long long index() const { return index_; }
    long long count() const { return count_; }
    // The detail shown (Data of the answer); null before it arrived.
    const nlohmann::ordered_json& detail() const { return detail_; }

    static std::string indexText(long long index, long long count);

private:
    void childrenReady(orvex::events::OVEvent& event);
    void answered(const orvex::ui::elements::element::DataBinding::Answer& answer, const std::string& provider);
    void show(const std::string& label, const std::string& text);

    long long index_ = 0;
    long long count_ = 0;
    nlohmann::ordered_json entry_;
    nlohmann::ordered_json detail_;
};

}  // namespace pages::notepad
