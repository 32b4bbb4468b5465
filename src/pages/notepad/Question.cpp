/*
 * Shows one entry of the list being revised, chosen by the index and list found in the global
 * state at construction. Once the children exist it requests the entry's detail, and the answer
 * fills the labels, adds the lesson button where one applies and passes the question to the sheet.
 * The index and count are read once, so later changes to the state do not affect a sheet already
 * built.
 */
#include "pages/notepad/Question.h"

#include "Portal.h"
#include "app/GlobalState.h"
#include "common/courseTable/CourseFields.h"
#include "common/exercising/TemplateMaker.h"
#include "common/popup/Popup.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/notepad/Lesson.h"

namespace pages::notepad {

using common::courseTable::CourseFields;
using Json = nlohmann::ordered_json;

Question::Question() : QuestionSheet(START_TOP) {
    auto& state = app::GlobalState::instance();
    index_ = state.get(Portal::CURRENT_QUESTION_INDEX).toInt();
    if (auto list = state.get(Portal::CURRENT_QUESTIONS).json(); list && list->is_array()) {
        count_ = static_cast<long long>(list->size());
        // An index outside the list leaves entry_ null, and childrenReady then sends no request;
        // count_ is still set.
        if (index_ >= 0 && index_ < count_)
            entry_ = (*list)[std::size_t(index_)];
    }
    bindDataInput(PROVIDER, [this](const auto& answer, const std::string& provider) { answered(answer, provider); });
    onAfterCreateChildren(this, &Question::childrenReady);
}

std::string Question::indexText(long long index, long long count) {
    // The index counts from 0 and the text from 1: index 0 of 5 reads 第1题 / 共5题.
    return "第" + std::to_string(index + 1) + "题 / 共" + std::to_string(count) + "题";
}

void Question::childrenReady(orvex::events::OVEvent&) {
    if (!entry_.is_object())
        return;
    Json parameter;
    // The entry's ErrorId as it came: the query reads errorId=17.
    if (auto id = entry_.find("ErrorId"); id != entry_.end())
        parameter["errorId"] = *id;
    else
        parameter["errorId"] = nullptr;
    // The last argument is true here, unlike in the notebook's other requests, which allows a
    // cached detail to answer.
    outputData(parameter, PROVIDER, false, true);
}

void Question::answered(const orvex::ui::elements::element::DataBinding::Answer& answer, const std::string&) {
    if (!answer || !answer->is_object())
        return;
    auto data = answer->find("Data");
    // Without a Data object the sheet is not filled; a popup appears only if the server sent a
    // non-empty Message.
    if (data == answer->end() || !data->is_object()) {
        if (auto message = answer->find("Message"); message != answer->end() && message->is_string() &&
                                                     !message->get<std::string>().empty())
            common::popup::Popup::pop(message->get<std::string>());
        return;
    }
    // The detail is copied into the member so that detail() can still return it after the answer
    // is gone.
    detail_ = *data;
    const Json& d = detail_;
    show("path", CourseFields::text(d, "Name"));
    show("joinTime", "加入时间：" + CourseFields::text(d, "CreateTime"));
    show("reviseTimes", "已练习" + CourseFields::text(d, "PracticeNumber") + "次");
    show("latestTime", "上次练习时间：" + CourseFields::text(d, "PracticeTime"));
    show("index", indexText(index_, count_));
    show("type", std::to_string(index_ + 1) + ". " + CourseFields::text(d, "QuestionTypeText"));
    show("difficulty", CourseFields::text(d, "QuestionLevelText"));
    // The test comes first because the lesson button takes both ids from this detail and could
    // open nothing without them.
    if (Lesson::leadsToLesson(d))
        common::exercising::makeFromTemplate(Lesson::TEMPLATE, content(), {}, orvex::Value(d));
    auto options = d.find("Options");
    // Missing or malformed Options become an empty array, so the sheet is given an array in either
    // case.
    showQuestion(CourseFields::text(d, "QuestionContent"),
                 options != d.end() && options->is_array() ? *options : Json::array(),
                 CourseFields::text(d, "QuestionResult"), CourseFields::text(d, "QuestionAnalyze"));
}

void Question::show(const std::string& label, const std::string& text) {
    auto* holder = content();
    if (!holder)
        return;
    // A label that the template lacks, or a child of another type, is skipped, so the remaining
    // fields still get their text.
    if (auto* field = dynamic_cast<orvex::ui::elements::label::Label*>(holder->findChild(label)))
        field->setText(text);
}

}  // namespace pages::notepad
