#include "pages/theater/SourceLoader.h"

#include <string>
#include <utility>

#include "app/data/LastViewing.h"
#include "common/popup/Popup.h"
#include "events/PageEventType.h"
#include "events/VideoEventType.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/net/Server.h"
#include "pages/login/AnswerReader.h"
#include "pages/login/data/LogTable.h"
#include "pages/login/data/UserData.h"
#include "pages/theater/data/VideoPlayXml.h"
#include "platform/system/Trace.h"

namespace pages::theater {

using app::data::LastViewing;
using pages::login::AnswerReader;

namespace {

// The pupil signed in now (the current user of "lgn" with a token); GUEST for nobody.
int signedInPupil() {
    auto* users = pages::login::data::LogTable::instance();
    auto user = users ? users->getCurrentUser() : nullptr;
    if (!user || user->ID <= 0 || orvex::net::Server::token().empty())
        return app::data::ConfigData::GUEST;
    return user->ID;
}

}  // namespace

SourceLoader::SourceLoader() {
    auto& cache = orvex::data::cache::DataCache::instance();
    configTable_ = cache.getTable<app::data::ConfigTable>(app::data::ConfigTable::NAME);
    topicTable_ = cache.getTable<data::TopicTable>(data::TopicTable::NAME);

    attachEvent(events::PageEventType::TURN_PAGE_IN_COMPLETED, this, &SourceLoader::turnedIn);
    attachEvent(events::VideoEventType::PLAY_VIDEO, this, &SourceLoader::videoStarted);
    bindDataInput(LAST_VIEWING_PROVIDER,
                  [this](const Answer& answer, const std::string&) { lastViewingAnswered(answer); });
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
    auto* settings = config();
    if (!settings)
        return;
    const int pupil = signedInPupil();
    // A topic named without a video is where this opening was sent (a notebook's lesson),
    // not a viewing (a started video always names itself): it is the viewer's choice.
    const bool chosen = settings->lastVideoID.empty() && settings->lastTopicID != 0 &&
                        settings->lastCourseID == settings->currentCourseID;
    if (chosen)
        settings->lastViewer = pupil;
    if (settings->lastViewer != pupil) {
        // Another viewer than the one the viewing belongs to: never resume someone else's.
        if (pupil == app::data::ConfigData::GUEST) {
            LastViewing::restore(*settings);
        } else {
            LastViewing::clear(*settings);
            asking_ = pupil;
            // Not from the response cache: the pupil's viewing moves with every record.
            outputData(nlohmann::ordered_json::object(), LAST_VIEWING_PROVIDER, false, false);
            return;
        }
    }
    askTopics();
}

void SourceLoader::lastViewingAnswered(const Answer& answer) {
    auto* settings = config();
    const int pupil = std::exchange(asking_, app::data::ConfigData::NO_VIEWER);
    if (!settings || pupil == app::data::ConfigData::NO_VIEWER)
        return;
    // A refusal leaves nobody's viewing: the next visit asks again, this one starts afresh.
    if (answer && AnswerReader::succeeded(*answer)) {
        const auto& answerData = AnswerReader::data(*answer);
        static const nlohmann::ordered_json none;
        const auto viewing = answerData.is_object() ? answerData.find("LastViewing") : answerData.end();
        LastViewing::adopt(*settings, pupil,
                           answerData.is_object() && viewing != answerData.end() ? *viewing : none);
    }
    askTopics();
}

void SourceLoader::askTopics() {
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
    // Data without a TopicInfoList is parsed as an empty array.
    table->parseTopics(answerData.is_object() && list != answerData.end() ? *list : none);

    std::shared_ptr<data::TopicData> topic;
    // The last topic counts only within its own course. If the last course was 5 and the current
    // one is 7, the search is skipped and the first topic is taken, as it is when the last topic
    // is no longer in the table.
    if (settings->lastCourseID == settings->currentCourseID)
        topic = table->findTopic(settings->lastTopicID);
    if (!topic)
        topic = table->getFirstTopic();
    if (!topic)
        return;  // a course without topics: nothing to play
    // The current topic is set before the XML is requested, because topicXmlAnswered compares
    // against it to decide whether to play.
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
    const bool lastCourse =
        settings->lastCourseID == settings->currentCourseID && settings->lastTopicID == topic->ID;
    auto video = lastCourse ? topic->videos->findVideo(settings->lastVideoID) : nullptr;
    double from = video ? LastViewing::resumeAt(settings->lastPosition, video->duration) : 0;
    if (!video)
        video = topic->videos->getFirstVideo();
    if (video)
        sendEvent(events::VideoEventType::PLAY_TOPIC, true, video->ID, from);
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
    (void)LastViewing::record(*settings, settings->currentCourseID, topic->ID, videoID);
}

void SourceLoader::dropReferences(orvex::events::OVEvent&) {
    requested_.reset();
    configTable_ = nullptr;
    topicTable_ = nullptr;
}

}  // namespace pages::theater
