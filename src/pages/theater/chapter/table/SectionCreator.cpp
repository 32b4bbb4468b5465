/*
 * Inserts and deletes the rows that appear below a topic when it unfolds or folds. The two events
 * arrive with the topic's row data, which is looked up in the list to find the position; the new
 * rows carry the topic's ID, and folding finds them again by that ID. Both paths end in restack,
 * since inserting or deleting leaves the other rows at their old places.
 */
#include "pages/theater/chapter/table/SectionCreator.h"

#include "events/TopicEventType.h"
#include "orvex/factory/Factory.h"
#include "pages/theater/chapter/table/SectionData.h"
#include "pages/theater/data/VideoData.h"
#include "pages/theater/data/VideoPlayXml.h"
#include "platform/system/Trace.h"

namespace pages::theater::chapter::table {

using orvex::events::OVEvent;

SectionCreator::SectionCreator() {
    attachEvent(events::TopicEventType::APPEND_SECTIONS, this, &SectionCreator::appendRequested);
    attachEvent(events::TopicEventType::REMOVE_SECTIONS, this, &SectionCreator::removeRequested);
}

const orvex::factory::Template* SectionCreator::rowTemplate(std::string_view name) {
    const auto* source = orvex::factory::Factory::instance().findTemplate(name);
    if (!source)
        platform::system::trace("Can't find template named \"" + std::string(name) + "\"");
    return source;
}

// Clipping comes second because it depends on the positions that arrangeObjects has just assigned.
void SectionCreator::restack() {
    arrangeObjects(0, TOP, 0, HEIGHT);
    clipClips();
}

void SectionCreator::appendSections(const std::shared_ptr<TopicRow>& topic, const std::string& xml) {
    if (!topic)
        return;
    const int index = indexOfObject(orvex::Value::object(topic));
    if (index < 0)
        return;
    // The XML and both templates are checked before the first insertion, so a failure leaves the
    // list untouched rather than half unfolded.
    auto document = data::VideoPlayXml::parse(xml);
    if (!document) {
        platform::system::trace("The video play XML of topic " + std::to_string(topic->ID) + " is not well-formed");
        return;
    }
    const auto* section = rowTemplate(SECTION_TEMPLATE);
    const auto* exercise = rowTemplate(EXERCISE_TEMPLATE);
    if (!section || !exercise)
        return;
    const double x = topic->x + INDENT;
    const platform::display::Rect rectangle{0, 0, double(WIDTH), double(HEIGHT)};
    // With the topic at index 3 and two movies, the sections go to 4 and 5 and the challenge to 6.
    int at = index + 1;
    for (const pugi::xml_node movie : document->movies()) {
        data::VideoData video;
        video.parse(movie);
        auto row = std::make_shared<SectionData>(x, topic->ID, video.ID, video.name, video.duration, video.URL1,
                                                 video.URL2, video.URL3);
        addObjectAt(at++, orvex::Value::object(row), rectangle, section);
    }
    auto challenge = std::make_shared<ChallengeRow>();
    challenge->x = x;
    challenge->ID = topic->ID;
    challenge->topic = topic->ID;
    addObjectAt(at, orvex::Value::object(challenge), rectangle, exercise);
    restack();
}

void SectionCreator::removeSections(const std::shared_ptr<TopicRow>& topic) {
    if (!topic || indexOfObject(orvex::Value::object(topic)) < 0)
        return;
    // Runs from the end because a deletion shifts the later rows down by one; counting upwards
    // would skip the row after a deleted one.
    for (int i = numberObjects() - 1; i >= 0; --i) {
        const orvex::Value data = getObjectData(i);
        const auto section = data.object<SectionData>();
        const auto challenge = data.object<ChallengeRow>();
        if ((section && section->topic() == topic->ID) || (challenge && challenge->topic == topic->ID))
            deleteObjectAt(i);
    }
    restack();
}

void SectionCreator::appendRequested(OVEvent& event) {
    appendSections(event.dataA.object<TopicRow>(), event.dataB.toText());
}

void SectionCreator::removeRequested(OVEvent& event) {
    removeSections(event.dataA.object<TopicRow>());
}

}  // namespace pages::theater::chapter::table
