/*
 * Fills one sheet from the shared question list and index, then hands pictures and options to the
 * base sheet, which runs the answering. The list and index are read once, when the children exist,
 * so they must be set before the sheet is created.
 */
#include "pages/theater/challenge/Question.h"

#include "Portal.h"
#include "app/GlobalState.h"
#include "orvex/ui/elements/label/Label.h"

namespace pages::theater::challenge {

namespace {

// A missing or non-string field becomes an empty text, so an incomplete record still shows.
std::string text(const Question::Json& record, const char* name) {
    auto found = record.find(name);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

Question::Question() : QuestionSheet(START_TOP) {
    onFormatTemplate(this, &Question::format);
    onAfterCreateChildren(this, &Question::childrenCreated);
}

void Question::format(orvex::events::OVEvent& event) {
    path_ = event.dataB.toText();
}

void Question::childrenCreated(orvex::events::OVEvent&) {
    auto& state = app::GlobalState::instance();
    const auto list = state.get(Portal::CURRENT_QUESTIONS).json();
    const auto index = state.get(Portal::CURRENT_QUESTION_INDEX).toInt();
    // Without a usable list or index the labels keep their template texts and the answer flow is
    // not started.
    if (!list || !list->is_array() || index < 0 || index >= static_cast<std::int64_t>(list->size()))
        return;
    const Json& record = (*list)[static_cast<std::size_t>(index)];
    if (!record.is_object())
        return;
    // The index counts from 0, the display from 1: index 0 of 5 reads as question 1 of 5.
    const std::string number = std::to_string(index + 1);
    print("path", path_);
    print("index", "第" + number + "题 / 共" + std::to_string(list->size()) + "题");
    print("type", number + ". " + text(record, "ExerciseTypeText"));
    print("difficulty", "难度：" + text(record, "DiffcuLevelText"));
    auto options = record.find("ExerciseOptions");
    showQuestion(text(record, "ExerciseContentsImageURL"), options != record.end() ? *options : Json(),
                 text(record, "ExerciseResultImageURL"), text(record, "ExerciseAnalysisImageURL"));
}

void Question::print(std::string_view label, const std::string& value) {
    // A missing content element or label is passed over, so a template may leave labels out.
    if (auto* field = content() ? dynamic_cast<orvex::ui::elements::label::Label*>(content()->findChild(label)) : nullptr)
        field->setText(value);
}

}  // namespace pages::theater::challenge
