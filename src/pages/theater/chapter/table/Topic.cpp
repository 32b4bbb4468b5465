/*
 * Runs a topic row: its marker and texts, its folding and unfolding, and the request for its
 * videos. A click on a folded row sends the request; answered then stores the videos in the topic
 * table and sends the XML upwards for the list to insert the rows. shown_ records the folding
 * state and asking_ an open request, and together they decide what the next click does.
 */
#include "pages/theater/chapter/table/Topic.h"

#include <string>

#include "common/date/DatePrinter.h"
#include "events/TopicEventType.h"
#include "events/VideoEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/events/EventTarget.h"
#include "pages/login/AnswerReader.h"
#include "pages/theater/data/VideoPlayXml.h"
#include "platform/system/Trace.h"

namespace pages::theater::chapter::table {

using orvex::events::OVEvent;
using pages::login::AnswerReader;

Topic::Topic() {
    onFormatTemplate(this, &Topic::format);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Topic::clicked);
    attachEvent(events::VideoEventType::PLAY_VIDEO, this, &Topic::videoStarted, orvex::events::EventTarget::STAGE);
    bindDataInput(TOPIC_XML_PROVIDER, [this](const Answer& answer, const std::string&) { answered(answer); });
    onDestroy(this, &Topic::dropRow);
}

// For 915 of 1830 seconds this gives 91500 / 1830 = 50. The long long factor keeps the product
// from overflowing int, and the result is not capped at 100.
std::string Topic::extensionText(int totalTime, int studyTime) {
    const long long percent = totalTime > 0 ? (100LL * studyTime) / totalTime : 0;
    return "时长 " + common::date::DatePrinter::instance().printLongText(totalTime) + "  |  目标 " +
           std::to_string(percent) + "%";
}

void Topic::format(OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    row_ = event.dataB.object<TopicRow>();
    if (!node || !row_)
        return;
    // Here the marker depends on which topic holds the current video, whereas videoStarted goes by
    // the table's current topic.
    bool playing = false;
    if (auto* table = topics()) {
        if (const auto video = table->getCurrentVideo()) {
            const auto holder = table->findTopicByVideo(video->ID);
            playing = holder && holder->ID == row_->ID;
        }
    }
    appendMarker(node, playing ? PLAYING_TEMPLATE : PLUS_TEMPLATE, number(row_->x));
    setLabel(node, NAME_LABEL, row_->name, number(row_->x + NAME_INDENT));
    setLabel(node, EXTENSION_LABEL, extensionText(row_->totalTime, row_->studyTime));
    if (row_->isPlayable()) {
        // The copy marker carries the topic's ID, path and picture as attributes of its own node.
        pugi::xml_node copy = appendMarker(node, COPY_TEMPLATE);
        copy.append_attribute("id") = std::to_string(row_->ID).c_str();
        copy.append_attribute("path") = row_->path.c_str();
        copy.append_attribute("picture") = row_->picture.c_str();
    } else {
        appendMarker(node, MAKING_TEMPLATE);
    }
}

void Topic::clicked(OVEvent&) {
    if (!row_ || !row_->isPlayable())
        return;
    if (shown_) {
        shown_ = false;
        sendEvent(events::TopicEventType::REMOVE_SECTIONS, true, orvex::Value::object(row_));
        return;
    }
    // One call at a time: a second click before the answer would unfold the topic twice.
    if (asking_)
        return;
    nlohmann::ordered_json parameter;
    parameter["CourseID"] = currentCourseID();
    parameter["TopicID"] = row_->ID;
    // The flag takes the call's result, so if that is false the next click may ask again.
    asking_ = outputData(parameter, TOPIC_XML_PROVIDER, false, true);
}

void Topic::answered(const Answer& answer) {
    // Cleared before the checks below, so that a failed or malformed answer leaves the row folded
    // but still clickable.
    asking_ = false;
    if (!row_ || !answer || !AnswerReader::succeeded(*answer))
        return;
    const auto& data = AnswerReader::data(*answer);
    const std::string text = data.is_string() ? data.get<std::string>() : std::string();
    auto xml = data::VideoPlayXml::parse(text);
    if (!xml) {
        platform::system::trace("The video play XML of topic " + std::to_string(row_->ID) + " is not well-formed");
        return;
    }
    // The table receives the videos before the event asks for the section rows that show them.
    if (auto* table = topics())
        if (const auto topic = table->findTopic(row_->ID))
            topic->videos->parseVideos(xml->movies());
    shown_ = true;
    sendEvent(events::TopicEventType::APPEND_SECTIONS, true, orvex::Value::object(row_), text);
}

void Topic::videoStarted(OVEvent&) {
    if (!row_)
        return;
    auto* table = topics();
    const auto current = table ? table->getCurrentTopic() : nullptr;
    const bool playing = current && current->ID == row_->ID;
    // Looks for the marker that would now be wrong. If it is absent, the row already shows the
    // right one and nothing changes.
    const std::string_view from = playing ? PLUS : PLAYING;
    auto* marker = findChild(from);
    if (!marker)
        return;
    // The position is read while the old marker still exists, so the new one takes exactly its
    // place.
    const double x = marker->x();
    createMarker(playing ? PLAYING_TEMPLATE : PLUS_TEMPLATE, x);
    removeMarker(from);
}

void Topic::dropRow(OVEvent&) {
    row_.reset();
}

}  // namespace pages::theater::chapter::table
