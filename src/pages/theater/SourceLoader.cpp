#include "pages/theater/SourceLoader.h"

#include <string>

#include "app/data/LastViewing.h"
#include "common/popup/Popup.h"
#include "events/PageEventType.h"
#include "events/VideoEventType.h"
#include "orvex/data/cache/DataCache.h"
#include "pages/login/AnswerReader.h"
#include "pages/theater/data/VideoPlayXml.h"
#include "platform/system/Trace.h"

namespace pages::theater {

using pages::login::AnswerReader;

SourceLoader::SourceLoader() {
    auto& cache = orvex::data::cache::DataCache::instance();
    configTable_ = cache.getTable<app::data::ConfigTable>(app::data::ConfigTable::NAME);
    topicTable_ = cache.getTable<data::TopicTable>(data::TopicTable::NAME);

    attachEvent(events::PageEventType::TURN_PAGE_IN_COMPLETED, this, &SourceLoader::turnedIn);
    attachEvent(events::VideoEventType::PLAY_VIDEO, this, &SourceLoader::videoStarted);
    bindDataInput(COURSE_TOPIC_PROVIDER,
                  [this](const Answer& answer, const std::string&) { topicsAnswered(answer); });
    bindDataInput(TOPIC_XML_PROVIDER,
                  [this](const Answer& answer, const std::string&) { topicXmlAnswered(answer); });
    onDestroy(this, &SourceLoader::dropReferences);
}

app::data::ConfigData* SourceLoader::config() const {
    auto* table = configTable_.get();
    return table ? table->getConfig().get() : nullptr;
}

data::TopicTable* SourceLoader::topics() const {
    return topicTable_.get();
}

void SourceLoader::turnedIn(orvex::events::OVEvent& event) {
    // The turner sends it on this page; a page under this one turning in is not ours.
    if (event.target() != this)
        return;
    const auto* settings = config();
    if (!settings)
        return;
    nlohmann::ordered_json parameter;
    parameter["CourseId"] = settings->currentCourseID;
    outputData(parameter, COURSE_TOPIC_PROVIDER, false, true);
}

void SourceLoader::topicsAnswered(const Answer& answer) {
    auto* table = topics();
    const auto* settings = config();
    if (!answer || !table || !settings || !AnswerReader::succeeded(*answer))
        return;
    const auto& answerData = AnswerReader::data(*answer);
    static const nlohmann::ordered_json none = nlohmann::ordered_json::array();
    const auto list = answerData.is_object() ? answerData.find("TopicInfoList") : answerData.end();
    table->parseTopics(answerData.is_object() && list != answerData.end() ? *list : none);

    std::shared_ptr<data::TopicData> topic;
    if (settings->lastCourseID == settings->currentCourseID)
        topic = table->findTopic(settings->lastTopicID);
    if (!topic)
        topic = table->getFirstTopic();
    if (!topic)
        return;  // a course without topics: nothing to play
    table->setCurrentTopic(topic);
    requested_ = topic;

    nlohmann::ordered_json parameter;
    parameter["CourseID"] = settings->currentCourseID;
    parameter["TopicID"] = topic->ID;
    outputData(parameter, TOPIC_XML_PROVIDER, false, true);
}

void SourceLoader::topicXmlAnswered(const Answer& answer) {
    auto* table = topics();
    const auto* settings = config();
    auto topic = std::move(requested_);
    if (!answer || !table || !settings || !topic)
        return;
    if (!AnswerReader::succeeded(*answer)) {
        // A refusal the server explains (State 2 never comes here: it opens the error page).
        const std::string message = AnswerReader::message(*answer);
        if (!message.empty() && table->getCurrentTopic() == topic)
            common::popup::Popup::pop(message);
        return;
    }
    const auto& text = AnswerReader::data(*answer);
    auto xml =
        text.is_string() ? data::VideoPlayXml::parse(text.get_ref<const std::string&>()) : std::nullopt;
    if (!xml) {
        platform::system::trace("The video play XML of topic " + std::to_string(topic->ID) +
                                " is not well-formed");
        // Nothing can play: the pupil is told, and goes back or chooses in the chapter table.
        if (table->getCurrentTopic() == topic)
            common::popup::Popup::pop(std::string(CONTENT_FAILED));
        return;
    }
    topic->videos->parseVideos(xml->movies());

    // The pupil may have chosen another topic meanwhile: then that one plays, not this.
    if (table->getCurrentTopic() != topic)
        return;
    auto video = topic->videos->findVideo(settings->lastVideoID);
    if (!video)
        video = topic->videos->getFirstVideo();
    if (video)
        sendEvent(events::VideoEventType::PLAY_TOPIC, true, video->ID);
}

void SourceLoader::videoStarted(orvex::events::OVEvent& event) {
    auto* table = topics();
    auto* settings = config();
    if (!table || !settings)
        return;
    const std::string videoID = event.dataA.toText();
    auto topic = table->getCurrentTopic();
    if (!topic || !topic->videos->findVideo(videoID))
        topic = table->findTopicByVideo(videoID);
    if (!topic)
        return;
    (void)app::data::LastViewing::record(*settings, settings->currentCourseID, topic->ID, videoID);
}

void SourceLoader::dropReferences(orvex::events::OVEvent&) {
    requested_.reset();
    configTable_ = nullptr;
    topicTable_ = nullptr;
}

}  // namespace pages::theater
