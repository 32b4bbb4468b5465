#pragma once
// The after-class challenge (template "theater.challenge.Challenge"): a full-page
// layer over the theater for one topic, whose ID is the creation data.
//
//   opening ........ "thtr8" (the video pauses); "getCourseDetail" (cache allowed)
//                    for the path; "getExercise" {CourseID, TopicID, ReturnCount 5}
//                    without cache lookup; fades in
//   questions ...... the records (objects) of the list; at least one: "gb6" := 0,
//                    "gb5" := them, the first sheet slides in; none: "本课没有练习题..."
//                    and the exit button
//   "exsin2" ....... the next step: Next while questions follow, else the close button
//   "exsin3" ....... "addToNotepad" for the record shown, then the next step; an
//                    answer of State 1 pops up "已加入题目到错题本" (striking)
//   "exsin6" ....... "gb6" + 1; the sheet shown slides out to the left, the next one
//                    in from the right
//   "exer2" ........ fades out, then removes itself
// The sheets' slide events ("pag6" to "pag9") stop here: the theater page and the
// chapter table never see them.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/fadingElement/FadingElement.h"
#include "orvex/ui/elements/element/DataBinding.h"
#include "platform/WeakRef.h"

namespace app::data {
class ConfigData;
}

namespace pages::theater::challenge {

class Challenge final : public common::fadingElement::FadingElement {
public:
    using Json = nlohmann::ordered_json;

    static constexpr std::string_view TEMPLATE = "theater.challenge.Challenge";
    static constexpr std::string_view QUESTION_TEMPLATE = "theater.challenge.Question";
    static constexpr std::string_view NEXT_TEMPLATE = "theater.challenge.Next";
    static constexpr std::string_view CLOSE_TEMPLATE = "theater.challenge.Close";
    static constexpr std::string_view EXIT_TEMPLATE = "theater.challenge.Exit";
    static constexpr std::string_view NO_CONTENT_TEMPLATE = "theater.challenge.NoContent";
    static constexpr std::string_view COURSE_DETAIL = "getCourseDetail";
    static constexpr std::string_view EXERCISE = "getExercise";
    static constexpr std::string_view ADD_TO_NOTEPAD = "addToNotepad";
    static constexpr int RETURN_COUNT = 5;
    static constexpr int CREATE_TYPE = 0;
    static constexpr int RESULT = -1;

    Challenge();

    int topicID() const { return topicID_; }
    const std::string& path() const { return path_; }
    const Json& exercises() const { return exercises_; }

private:
    void format(orvex::events::OVEvent& event);
    void childrenCreated(orvex::events::OVEvent& event);
    void courseDetailArrived(const orvex::ui::elements::element::DataBinding::Answer& answer);
    void exercisesArrived(const orvex::ui::elements::element::DataBinding::Answer& answer);
    void uploaded(const orvex::ui::elements::element::DataBinding::Answer& answer);
    void answeredRight(orvex::events::OVEvent& event);
    void answeredWrong(orvex::events::OVEvent& event);
    void nextQuestion(orvex::events::OVEvent& event);
    void closeRequested(orvex::events::OVEvent& event);
    void fadedOut(orvex::events::OVEvent& event);
    void stopTurn(orvex::events::OVEvent& event);
    void dropReferences(orvex::events::OVEvent& event);

    void showQuestion();
    void offerNextStep();
    int currentIndex() const;
    int courseID() const;

    int topicID_ = 0;
    std::string path_;
    Json exercises_ = Json::array();
    std::shared_ptr<app::data::ConfigData> config_;
    platform::WeakRef<orvex::ui::elements::element::Element> sheet_;
};

}  // namespace pages::theater::challenge
