#pragma once
// The level of the copy button that fetches the topic's video play XML and keeps it.
//
//   loadTopic (courseID, topicID) ... the XML received before: topicLoaded at once;
//       otherwise "getTopicXml" {"CourseID", "TopicID"}, answered to this element only,
//       cache allowed; the answer's Data parsed as XML, kept, topicLoaded. While a call
//       is on its way further calls wait for it. A refusal (State other than 1) shows
//       the server's Message in a popup and is not kept; a failed call (the error page)
//       or an answer that is not XML changes nothing.

#include <optional>

#include "orvex/ui/elements/element/DataBinding.h"
#include "orvex/ui/elements/element/Element.h"
#include "pages/theater/data/VideoPlayXml.h"

namespace pages::theater::chapter::table::copy {

class TopicSourceLoader : public orvex::ui::elements::element::Element {
public:
    static constexpr const char* TOPIC_XML_PROVIDER = "getTopicXml";

    void loadTopic(int courseID, int topicID);
    bool isLoadingTopic() const { return asking_; }
    const std::optional<data::VideoPlayXml>& topicXml() const { return xml_; }

protected:
    TopicSourceLoader();

    virtual void topicLoaded(const data::VideoPlayXml& xml) = 0;

private:
    using Answer = orvex::ui::elements::element::DataBinding::Answer;

    void answered(const Answer& answer);
    void dropXml(orvex::events::OVEvent& event);

    std::optional<data::VideoPlayXml> xml_;
    bool asking_ = false;
};

}  // namespace pages::theater::chapter::table::copy
