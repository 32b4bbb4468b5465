#include "pages/theater/movie/ExamplePlayer.h"

#include <algorithm>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/data/ConfigTable.h"
#include "events/ExampleEventType.h"
#include "events/PlayEventType.h"
#include "events/VideoEventType.h"
#include "orvex/data/cache/DataCache.h"
#include "pages/theater/data/VideoPlayXml.h"
#include "pages/theater/movie/PlayingStatus.h"

namespace pages::theater::movie {

using Json = nlohmann::ordered_json;

ExamplePlayer::ExamplePlayer() {
    attachEvent(events::VideoEventType::PLAY_VIDEO, this, &ExamplePlayer::videoStarted);
    attachEvent(events::VideoEventType::VIDEO_STARTED, this, &ExamplePlayer::playbackStarted);
    attachEvent(events::VideoEventType::PLAYING_VIDEO, this, &ExamplePlayer::timeTicked);
    bindDataInput(TOPIC_XML, [this](const orvex::ui::elements::element::DataBinding::Answer& answer,
                                    const std::string&) { examplesArrived(answer); });
    onDestroy(this, &ExamplePlayer::dropReferences);
}

void ExamplePlayer::videoStarted(orvex::events::OVEvent& event) {
    if (event.origin() != this)
        return;
    data::TopicTable* table = topics();
    if (!table)
        return;
    watched_ = table->getCurrentVideo();
    auto topic = table->getCurrentTopic();
    auto* settings = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
        app::data::ConfigTable::NAME);
    auto config = settings ? settings->getConfig() : nullptr;
    if (!topic || !config)
        return;
    Json parameter;
    parameter["CourseID"] = config->currentCourseID;
    parameter["TopicID"] = topic->ID;
    outputData(parameter, TOPIC_XML, false, true);
}

void ExamplePlayer::examplesArrived(const orvex::ui::elements::element::DataBinding::Answer& answer) {
    if (!answer || !answer->is_object())
        return;
    auto text = answer->find("Data");
    if (text == answer->end() || !text->is_string())
        return;
    auto document = data::VideoPlayXml::parse(text->get_ref<const std::string&>());
    auto* table = data::ExampleTable::instance();
    if (!document || !table)
        return;
    table->parseExamples(document->children());
    // The table lives for the run: hand it on without taking a share of it.
    std::shared_ptr<data::ExampleTable> shared(std::shared_ptr<void>(), table);
    sendEvent(events::PlayEventType::EXAMPLE_PARSED, true, orvex::Value::object(shared));
}

void ExamplePlayer::playbackStarted(orvex::events::OVEvent& event) {
    if (event.origin() == this)
        previousTime_ = 0;
}

bool ExamplePlayer::running(int status) const {
    // NOTE: once all of a video has arrived (a short lesson, a fast network) the stream reports
    // the buffer flushed and stays STOPPED while the rest plays out; the time ticks run only
    // while a playback runs, so an unpaused STOPPED tick is a playing one.
    return status == PlayingStatus::PLAYING || (status == PlayingStatus::STOPPED && !paused());
}

void ExamplePlayer::timeTicked(orvex::events::OVEvent& event) {
    if (event.origin() != this || !running(static_cast<int>(event.dataC.toInt())))
        return;
    const double time = event.dataA.toNumber();
    const double step = time - previousTime_;
    // A step of a second or more is a seek, not playing; at a faster rate a tick covers more
    // media time, so the bound is a second of playing at the rate (a late tick at 2 is no seek).
    if (step > 0 && step < std::max(1.0, rate()) && watched_) {
        auto* table = data::ExampleTable::instance();
        if (auto example = table ? table->findExample(watched_->ID, previousTime_, time) : nullptr) {
            sendEvent(events::ExampleEventType::CLOSE, true);
            table->setCurrentExample(example);
            sendEvent(events::ExampleEventType::OPEN, true, orvex::Value::object(example));
        }
    }
    previousTime_ = time;
}

void ExamplePlayer::dropReferences(orvex::events::OVEvent&) {
    watched_.reset();
}

}  // namespace pages::theater::movie
