#include "pages/theater/chapter/table/copy/TopicSourceLoader.h"

#include <string>

#include "common/popup/Popup.h"
#include "pages/login/AnswerReader.h"
#include "platform/system/Trace.h"

namespace pages::theater::chapter::table::copy {

using pages::login::AnswerReader;

TopicSourceLoader::TopicSourceLoader() {
    bindDataInput(TOPIC_XML_PROVIDER, [this](const Answer& answer, const std::string&) { answered(answer); });
    onDestroy(this, &TopicSourceLoader::dropXml);
}

void TopicSourceLoader::loadTopic(int courseID, int topicID) {
    // The IDs are not compared with those of the kept XML, so one element must stay with one
    // topic.
    if (xml_) {
        topicLoaded(*xml_);
        return;
    }
    if (asking_)
        return;
    nlohmann::ordered_json parameter;
    parameter["CourseID"] = courseID;
    parameter["TopicID"] = topicID;
    asking_ = outputData(parameter, TOPIC_XML_PROVIDER, false, true);
}

void TopicSourceLoader::answered(const Answer& answer) {
    asking_ = false;
    if (!answer)
        return;
    if (!AnswerReader::succeeded(*answer)) {
        // A refusal the server explains (State 2 never comes here: it opens the error page).
        if (const std::string message = AnswerReader::message(*answer); !message.empty())
            common::popup::Popup::pop(message);
        return;
    }
    const auto& data = AnswerReader::data(*answer);
    auto xml =
        data.is_string() ? data::VideoPlayXml::parse(data.get_ref<const std::string&>()) : std::nullopt;
    if (!xml) {
        platform::system::trace("The video play XML of a topic to download is not well-formed");
        return;
    }
    xml_ = std::move(xml);
    topicLoaded(*xml_);
}

void TopicSourceLoader::dropXml(orvex::events::OVEvent&) {
    xml_.reset();
}

}  // namespace pages::theater::chapter::table::copy
