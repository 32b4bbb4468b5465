#include "pages/theater/challenge/Challenge.h"

#include <utility>

#include "Portal.h"
#include "app/GlobalState.h"
#include "app/data/ConfigData.h"
#include "app/data/ConfigTable.h"
#include "app/turner/Turner.h"
#include "common/exercising/TemplateMaker.h"
#include "common/popup/Popup.h"
#include "common/popup/TextLibrary.h"
#include "events/ChallengeEventType.h"
#include "events/ExercisingEventType.h"
#include "events/FadingEventType.h"
#include "events/PageEventType.h"
#include "events/VideoEventType.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/theater/data/TopicTable.h"

namespace pages::theater::challenge {

using common::exercising::makeFromTemplate;
using orvex::ui::elements::element::DataBinding;

namespace {

// Null stands both for a value that is no object and for an absent key, so nested lookups need
// just one null test per level. The result points into the object passed in and lasts no longer
// than it does.
const Challenge::Json* field(const Challenge::Json& object, const char* name) {
    if (!object.is_object())
        return nullptr;
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// Working byte by byte is fine for UTF-8 names, since '$' cannot occur inside a multi-byte
// character. "A$B" gives "A / B".
std::string folderPath(std::string name) {
    std::string result;
    for (char c : name) {
        if (c == '$')
            result += " / ";
        else
            result += c;
    }
    return result;
}

}  // namespace

Challenge::Challenge() {
    onFormatTemplate(this, &Challenge::format);
    onAfterCreateChildren(this, &Challenge::childrenCreated);
    onDestroy(this, &Challenge::dropReferences);
    attachEvent(events::ExercisingEventType::ANSWER_CORRECTLY, this, &Challenge::answeredRight);
    attachEvent(events::ExercisingEventType::ANSWER_WRONG, this, &Challenge::answeredWrong);
    attachEvent(events::ExercisingEventType::NEXT_QUESTION, this, &Challenge::nextQuestion);
    attachEvent(events::ChallengeEventType::CLOSE, this, &Challenge::closeRequested);
    attachEvent(events::FadingEventType::FADE_OUT_COMPLETED, this, &Challenge::fadedOut);
    for (auto type : {events::PageEventType::TURN_PAGE_IN, events::PageEventType::TURN_PAGE_IN_COMPLETED,
                      events::PageEventType::TURN_PAGE_OUT, events::PageEventType::TURN_PAGE_OUT_COMPLETED})
        attachEvent(type, this, &Challenge::stopTurn);
    bindDataInput(std::string(COURSE_DETAIL), [this](const DataBinding::Answer& answer, const std::string&) {
        courseDetailArrived(answer);
    });
    bindDataInput(std::string(EXERCISE), [this](const DataBinding::Answer& answer, const std::string&) {
        exercisesArrived(answer);
    });
    bindDataInput(std::string(ADD_TO_NOTEPAD),
                  [this](const DataBinding::Answer& answer, const std::string&) { uploaded(answer); });
}

// Must run before childrenCreated, which puts the topic ID and the course ID into its requests.
void Challenge::format(orvex::events::OVEvent& event) {
    topicID_ = static_cast<int>(event.dataB.toInt());
    auto* table = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
        app::data::ConfigTable::NAME);
    config_ = table ? table->getConfig() : nullptr;
}

// Without a config the requests still go out, with course 0.
int Challenge::courseID() const {
    return config_ ? config_->currentCourseID : 0;
}

void Challenge::childrenCreated(orvex::events::OVEvent&) {
    sendEvent(events::VideoEventType::PAUSE_VIDEO, true);
    Json detail;
    // The detail request spells its key "CourseId", the exercise requests "CourseID". JSON keys
    // are case-sensitive, so the two are not interchangeable.
    detail["CourseId"] = courseID();
    outputData(detail, std::string(COURSE_DETAIL), false, true);
    Json exercise;
    exercise["CourseID"] = courseID();
    exercise["TopicID"] = topicID_;
    exercise["ReturnCount"] = RETURN_COUNT;
    outputData(exercise, std::string(EXERCISE), false, false);
    setAlpha(0);
    fadeIn();
}

void Challenge::courseDetailArrived(const DataBinding::Answer& answer) {
    if (!answer)
        return;
    const Json* data = field(*answer, "Data");
    const Json* name = data ? field(*data, "CourseName") : nullptr;
    std::string topicName;
    if (auto* topics = data::TopicTable::instance())
        if (auto topic = topics->findTopic(topicID_))
            topicName = topic->name;
    path_ = (name && name->is_string() ? name->get<std::string>() : std::string()) + " / " +
            folderPath(topicName);
    // A sheet that is already shown reads it now.
    if (auto* sheet = sheet_.get())
        if (auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(sheet->findChildDeeply("path")))
            label->setText(path_);
}

void Challenge::exercisesArrived(const DataBinding::Answer& answer) {
    const Json* data = answer ? field(*answer, "Data") : nullptr;
    const Json* list = data ? field(*data, "ExerciseDetailList") : nullptr;
    // Only records can be shown: anything else in the list would be a blank sheet with
    // nothing to press.
    exercises_ = Json::array();
    if (list && list->is_array())
        for (const Json& record : *list)
            if (record.is_object())
                exercises_.push_back(record);
    if (exercises_.empty()) {
        makeFromTemplate(NO_CONTENT_TEMPLATE, this);
        makeFromTemplate(EXIT_TEMPLATE, this);
        return;
    }
    auto& state = app::GlobalState::instance();
    state.set(Portal::CURRENT_QUESTION_INDEX, 0);
    state.set(Portal::CURRENT_QUESTIONS, orvex::Value(exercises_));
    showQuestion();
}

// The position has no copy in this class; GlobalState is read each time, so this class and the
// sheets work from one value.
int Challenge::currentIndex() const {
    return static_cast<int>(app::GlobalState::instance().get(Portal::CURRENT_QUESTION_INDEX).toInt());
}

void Challenge::showQuestion() {
    // The old sheet starts leaving before sheet_ is overwritten, since that is the reference used
    // to reach it. On the first question sheet_ is empty and nothing slides out.
    if (auto* shown = sheet_.get())
        std::make_shared<app::turner::Turner>(shown, this)->fadeOut(1);
    // If the course detail has not arrived yet, path_ is still empty here and courseDetailArrived
    // fills the label later.
    auto* sheet = makeFromTemplate(QUESTION_TEMPLATE, this, {}, orvex::Value(path_));
    sheet_ = platform::WeakRef<orvex::ui::elements::element::Element>(sheet);
    if (sheet)
        std::make_shared<app::turner::Turner>(sheet, this)->fadeIn(1);
}

void Challenge::offerNextStep() {
    const int index = currentIndex();
    // With 5 records, indexes 0 to 3 offer Next and 4 offers Close. The size becomes an int before
    // 1 is taken off, because an unsigned 0 - 1 would wrap to a huge number.
    const bool more = index < static_cast<int>(exercises_.size()) - 1;
    makeFromTemplate(more ? NEXT_TEMPLATE : CLOSE_TEMPLATE, this);
}

void Challenge::answeredRight(orvex::events::OVEvent&) {
    offerNextStep();
}

void Challenge::answeredWrong(orvex::events::OVEvent&) {
    const int index = currentIndex();
    // An index outside the list skips the upload, but the next step is still offered so the user
    // is not stuck.
    if (index >= 0 && index < static_cast<int>(exercises_.size())) {
        const Json* id = field(exercises_[static_cast<std::size_t>(index)], "ExerciseID");
        Json parameter;
        parameter["CourseID"] = courseID();
        parameter["TopicID"] = topicID_;
        // A missing or non-numeric ID is sent as 0.
        parameter["ExerciseID"] = id && id->is_number() ? id->get<long long>() : 0;
        parameter["CreateType"] = CREATE_TYPE;
        parameter["Result"] = RESULT;
        outputData(parameter, std::string(ADD_TO_NOTEPAD), false, false);
    }
    offerNextStep();
}

void Challenge::uploaded(const DataBinding::Answer& answer) {
    const Json* state = answer ? field(*answer, "State") : nullptr;
    // Comparing as double accepts both 1 and 1.0; a string "1" does not count.
    if (state && state->is_number() && state->get<double>() == 1)
        common::popup::Popup::pop(std::string(common::popup::TextLibrary::ADDED_TO_NOTEPAD), true);
}

void Challenge::nextQuestion(orvex::events::OVEvent&) {
    const int next = currentIndex() + 1;
    // At index 4 of 5 the next one would be 5, so the call ends with the position and the sheet
    // unchanged.
    if (next >= static_cast<int>(exercises_.size()))
        return;
    // Stored before showQuestion, because the new sheet picks its record by this index.
    app::GlobalState::instance().set(Portal::CURRENT_QUESTION_INDEX, next);
    showQuestion();
}

void Challenge::closeRequested(orvex::events::OVEvent&) {
    fadeOut();
}

void Challenge::fadedOut(orvex::events::OVEvent& event) {
    // Completion of a child's fade, such as that of a Next button, must not remove the whole
    // layer.
    if (event.origin() == this)
        removeFromStage();
}

void Challenge::stopTurn(orvex::events::OVEvent& event) {
    event.stopPropagation();
}

void Challenge::dropReferences(orvex::events::OVEvent&) {
    config_.reset();
    sheet_.reset();
}

}  // namespace pages::theater::challenge
