#pragma once
// The theater's path bar (template theater.Path): the back button, and where the pupil
// is: "<course> / <unit> / <lesson> / <video>".
//
//   children made .... asks "getCourseDetail" and "getCourseTopic" {"CourseId"}; keeps
//                      CourseName and TopicInfoList
//   printPath ........ on either answer and on every "thtr2": needs a course name, a
//                      topic list, and a current topic and video in "tpc"; otherwise
//                      the label keeps its text
//   getTopicPath ..... the TopicName of the list's first entry of the current topic's ID,
//                      each "$" made " / "; "" when no entry matches
//   trimPath ......... a text longer than 75 UTF-16 units becomes "..." and its last 75
//   the room ......... the label, centred in the bar, never reaches the buttons: a text
//                      wider than the room between them (GAP clear of each) keeps "..."
//                      and as many of its last units as fit; again when the window resizes
//   "plyt1" .......... fades out when shown or fading in, else fades in; "plyt2" fades out
//   "btn3" of back ... "pag3"
// On a desktop the bar carries the exit button.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/fadingElement/FadingElement.h"
#include "orvex/ui/elements/element/DataBinding.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/theater/data/TopicTable.h"
#include "platform/WeakRef.h"
#include "platform/display/ResizeEvent.h"

namespace pages::theater::path {

class Path : public common::fadingElement::FadingElement {
public:
    static constexpr const char* COURSE_DETAIL_PROVIDER = "getCourseDetail";
    static constexpr const char* COURSE_TOPIC_PROVIDER = "getCourseTopic";
    static constexpr const char* BACK = "back";
    static constexpr const char* LABEL = "path";
    static constexpr const char* SEPARATOR = " / ";
    static constexpr std::size_t MAX_LENGTH = 75;
    static constexpr const char* ELLIPSIS = "...";
    // Design units between the label and a button.
    static constexpr double GAP = 20;

    Path();

    // The text as printed; none while something it needs is missing.
    std::optional<std::string> printPath();
    std::string getTopicPath(int topicID) const;
    static std::string trimPath(std::string_view text, std::size_t maxLength = MAX_LENGTH);
    // The length of a UTF-8 text in UTF-16 units (a byte that is not UTF-8 counts as one).
    static std::size_t textLength(std::string_view text);

private:
    using Answer = orvex::ui::elements::element::DataBinding::Answer;

    void formatTemplate(orvex::events::OVEvent& event);
    void childrenCreated(orvex::events::OVEvent& event);
    void detailAnswered(const Answer& answer);
    void topicsAnswered(const Answer& answer);
    void videoStarted(orvex::events::OVEvent& event);
    void windowResized(platform::display::ResizeEvent& event);
    // Shows the text in the label, cut further at its start when wider than the room.
    void showFitting(const std::string& text);
    // The widest label, centred in the bar, that stays GAP clear of every button.
    double room() const;
    void toggle(orvex::events::OVEvent& event);
    void hide(orvex::events::OVEvent& event);
    void back(orvex::events::OVEvent& event);
    void dropReferences(orvex::events::OVEvent& event);

    std::string courseName_;
    std::string printed_;  // the last text printed, before it was fitted to the room
    std::optional<nlohmann::ordered_json> topicList_;
    platform::WeakRef<orvex::ui::elements::label::Label> label_;
    platform::WeakRef<data::TopicTable> topicTable_;
};

}  // namespace pages::theater::path
