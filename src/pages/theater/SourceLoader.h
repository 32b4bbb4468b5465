#pragma once
// The theater page's source loading, the level below the page.
//
//   "pag7" (turned in) ... the last viewing must be the viewer's of now: for the guest it is
//                          read from the device (LastViewing), for a signed-in pupil whose
//                          it is not yet it is asked first ("getLastViewing", never from
//                          the response cache; a refusal: none); then
//   topics ............... asks "getCourseTopic" {"CourseId": currentCourseID}
//   its answer ........... fills "tpc"; the starting topic is the last viewed one when
//                          the last viewing is of this course (else, or when it is gone,
//                          the first topic); it becomes the current topic and its video
//                          play XML is asked for ("getTopicXml" {"CourseID", "TopicID"})
//   that answer .......... fills that topic's videos; while it is still the current
//                          topic, "thtr1" asks the player for the last viewed video (dataB
//                          where it starts: LastViewing::resumeAt, 0 its beginning), or else
//                          the topic's first one. No topic or no video: nothing plays.
//   "thtr2" (started) .... the started video becomes the last viewing of "cfg", which for the
//                          guest is also kept in the storage directory for later runs
//
// Every call answers this element only and may be answered from the response cache. An
// answer that failed, lacks its fields or holds a play XML that is not well-formed
// changes nothing in the tables; a play XML that is not well-formed (or no text) for the
// current topic also pops up CONTENT_FAILED, since nothing can play, and a play XML the
// server refuses for it pops up the server's Message.

#include <memory>
#include <string_view>

#include "app/data/ConfigTable.h"
#include "orvex/ui/elements/element/DataBinding.h"
#include "orvex/ui/elements/element/Element.h"
#include "pages/theater/data/TopicTable.h"
#include "platform/WeakRef.h"

namespace pages::theater {

class SourceLoader : public orvex::ui::elements::element::Element {
public:
    static constexpr const char* LAST_VIEWING_PROVIDER = "getLastViewing";
    static constexpr const char* COURSE_TOPIC_PROVIDER = "getCourseTopic";
    static constexpr const char* TOPIC_XML_PROVIDER = "getTopicXml";
    static constexpr std::string_view CONTENT_FAILED = "课程内容加载失败";

    SourceLoader();

protected:
    app::data::ConfigData* config() const;
    data::TopicTable* topics() const;

private:
    using Answer = orvex::ui::elements::element::DataBinding::Answer;

    void turnedIn(orvex::events::OVEvent& event);
    void lastViewingAnswered(const Answer& answer);
    void askTopics();
    void topicsAnswered(const Answer& answer);
    void topicXmlAnswered(const Answer& answer);
    void videoStarted(orvex::events::OVEvent& event);
    void dropReferences(orvex::events::OVEvent& event);

    platform::WeakRef<app::data::ConfigTable> configTable_;
    platform::WeakRef<data::TopicTable> topicTable_;
    // The topic whose video play XML was asked for: its answer fills this topic's videos.
    std::shared_ptr<data::TopicData> requested_;
    // The pupil whose last viewing was asked for; NO_VIEWER when none is on its way.
    int asking_ = app::data::ConfigData::NO_VIEWER;
};

}  // namespace pages::theater
