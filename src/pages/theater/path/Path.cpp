/*
 * Builds the path text from two data answers and the current topic and video, then fits it between
 * the bar's buttons. The answers may come in either order: each stores its piece and calls
 * printPath, which gives up until all the pieces are there. The text is cut twice, first to a
 * fixed number of UTF-16 units and then to the measured room. The second cut always starts from
 * printed_, so a window made wider brings text back.
 */
#include "pages/theater/path/Path.h"

#include <algorithm>

#include "app/data/ConfigTable.h"
#include "common/exitApplication/ExitApplication.h"
#include "events/PageEventType.h"
#include "events/PlayEventType.h"
#include "events/VideoEventType.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/button/Button.h"
#include "pages/login/AnswerReader.h"

namespace pages::theater::path {

using orvex::events::EventTarget;
using pages::login::AnswerReader;

namespace {

// The length in bytes of the UTF-8 sequence led by `lead`, and its UTF-16 units.
struct Sequence {
    std::size_t bytes;
    std::size_t units;
};

// `at` must be inside the text, as the lead byte is read unchecked. Its high bits give the length:
// 0xC3 leads two bytes and one unit, 0xF0 four bytes and two units. A stray, broken or cut-off
// sequence counts as one byte and one unit, so a caller's loop moves on at each step.
Sequence sequenceAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t bytes = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 1;
    // Has to come before the loop below, which would otherwise read past the end of a text cut
    // inside a character.
    if (at + bytes > text.size())
        return {1, 1};
    for (std::size_t i = 1; i < bytes; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return {1, 1};
    // Four-byte sequences encode characters beyond U+FFFF, which UTF-16 writes as a surrogate
    // pair.
    return {bytes, bytes == 4 ? 2u : 1u};
}

}  // namespace

// The two providers are bound here, before childrenCreated sends the requests, so an answer finds
// its handler waiting.
Path::Path() {
    topicTable_ =
        orvex::data::cache::DataCache::instance().getTable<data::TopicTable>(data::TopicTable::NAME);
    onFormatTemplate(this, &Path::formatTemplate);
    onAfterCreateChildren(this, &Path::childrenCreated);
    bindDataInput(COURSE_DETAIL_PROVIDER,
                  [this](const Answer& answer, const std::string&) { detailAnswered(answer); });
    bindDataInput(COURSE_TOPIC_PROVIDER,
                  [this](const Answer& answer, const std::string&) { topicsAnswered(answer); });
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Path::back, BACK);
    attachEvent(events::VideoEventType::PLAY_VIDEO, this, &Path::videoStarted, EventTarget::PARENT);
    attachEvent(platform::display::ResizeEvent::RESIZE, this, &Path::windowResized, EventTarget::STAGE);
    attachEvent(events::PlayEventType::TOGGLE_CONTROL_VISIBLE, this, &Path::toggle, EventTarget::PARENT);
    attachEvent(events::PlayEventType::INVISIBLE_CONTROL, this, &Path::hide, EventTarget::PARENT);
    onDestroy(this, &Path::dropReferences);
}

void Path::formatTemplate(orvex::events::OVEvent& event) {
    if (pugi::xml_node node = event.dataA.xmlNode())
        common::exitApplication::ExitApplication::appendTo(node);
}

void Path::childrenCreated(orvex::events::OVEvent&) {
    // A missing child, or one that is no Label, leaves the reference null; printPath then still
    // returns its text but shows nothing.
    label_ = dynamic_cast<orvex::ui::elements::label::Label*>(findChild(LABEL));
    auto* config = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
        app::data::ConfigTable::NAME);
    if (!config)
        return;
    nlohmann::ordered_json parameter;
    parameter["CourseId"] = config->getConfig()->currentCourseID;
    outputData(parameter, COURSE_DETAIL_PROVIDER, false, true);
    outputData(parameter, COURSE_TOPIC_PROVIDER, false, true);
}

void Path::detailAnswered(const Answer& answer) {
    if (!answer || !AnswerReader::succeeded(*answer))
        return;
    courseName_ = AnswerReader::textOf(AnswerReader::data(*answer), "CourseName");
    printPath();
}

void Path::topicsAnswered(const Answer& answer) {
    if (!answer || !AnswerReader::succeeded(*answer))
        return;
    const auto& answerData = AnswerReader::data(*answer);
    // A data part that is no object, a missing key or a value that is no array returns with the
    // earlier list still in place.
    auto list = answerData.is_object() ? answerData.find("TopicInfoList") : answerData.end();
    if (!answerData.is_object() || list == answerData.end() || !list->is_array())
        return;
    // Copied, because the answer is only lent to this handler while later prints need the list.
    topicList_ = *list;
    printPath();
}

// With "Unit 2$Lesson 5" as the TopicName the result is "Unit 2 / Lesson 5". Entries that are not
// objects are skipped.
std::string Path::getTopicPath(int topicID) const {
    if (!topicList_)
        return {};
    for (const auto& entry : *topicList_) {
        if (!entry.is_object() || AnswerReader::intOf(entry, "TopicID") != topicID)
            continue;
        const std::string name = AnswerReader::textOf(entry, "TopicName");
        std::string path;
        for (char c : name) {
            if (c == '$')
                path += SEPARATOR;
            else
                path += c;
        }
        return path;
    }
    return {};
}

std::size_t Path::textLength(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        auto sequence = sequenceAt(text, at);
        at += sequence.bytes;
        units += sequence.units;
    }
    return units;
}

// maxLength does not count the dots, so a cut text can hold up to maxLength + 3 units. With 80
// units and a limit of 75, five are skipped; if the fifth is the first half of a pair, the whole
// pair goes and 74 remain.
std::string Path::trimPath(std::string_view text, std::size_t maxLength) {
    const std::size_t length = textLength(text);
    if (length <= maxLength)
        return std::string(text);
    // Skip the first length - maxLength units. A character of two units that straddles the
    // cut cannot be halved in UTF-8: it goes whole, leaving one unit less.
    std::size_t skip = length - maxLength;
    std::size_t at = 0;
    while (skip > 0 && at < text.size()) {
        auto sequence = sequenceAt(text, at);
        at += sequence.bytes;
        // skip is unsigned: taking 2 from 1 would wrap to a huge number and eat the rest of the
        // text, hence the comparison.
        skip = sequence.units > skip ? 0 : skip - sequence.units;
    }
    return std::string(ELLIPSIS) + std::string(text.substr(at));
}

// Returns the text after the fixed cut, even when the label shows less of it. The topic and video
// come from the table at each call, not from the event that led here.
std::optional<std::string> Path::printPath() {
    auto* table = topicTable_.get();
    auto* label = label_.get();
    if (courseName_.empty() || !topicList_ || !table)
        return std::nullopt;
    auto topic = table->getCurrentTopic();
    auto video = table->getCurrentVideo();
    if (!topic || !video)
        return std::nullopt;
    std::string text = courseName_ + SEPARATOR + getTopicPath(topic->ID) + SEPARATOR + video->name;
    text = trimPath(text);
    // Kept before the label is touched, since windowResized refits from this copy and not from
    // what the label shows.
    printed_ = text;
    if (label)
        showFitting(text);
    return text;
}

// The label is centred, so the tighter side decides for both. In a bar 1000 wide with one button
// ending at 120 and another starting at 800, the halves are 380 and 300, and the room is 2 * (300
// - 20) = 560. Hidden buttons take no room, and a button lying across the centre limits neither
// side.
double Path::room() const {
    const double centre = width() / 2;
    double left = 0;
    double right = width();
    for (int i = 0; i < numChildren(); ++i) {
        const auto* button = dynamic_cast<const orvex::ui::elements::button::Button*>(getChildAt(i));
        if (!button || !button->visible())
            continue;
        const double buttonLeft = button->x();
        const double buttonRight = button->x() + button->width();
        if (buttonRight <= centre)
            left = std::max(left, buttonRight);
        else if (buttonLeft >= centre)
            right = std::min(right, buttonLeft);
    }
    return std::max(0.0, 2 * (std::min(centre - left, right - centre) - GAP));
}

void Path::showFitting(const std::string& text) {
    auto* label = label_.get();
    if (!label)
        return;
    const double widest = room();
    // Measures by writing the candidate into the label, so the label holds the last one tried,
    // fitting or not.
    auto fits = [&](const std::string& candidate) {
        label->setText(candidate);
        return label->getBounds(this).width <= widest;
    };
    if (fits(text))
        return;
    // The most units after "..." that fit: at most one less than the text holds.
    std::size_t fitting = 0;
    // The whole text has just failed, so its length is a known misfit. Leading dots are left out
    // of the count because trimPath adds its own: 78 units become 75.
    std::size_t tooMany = textLength(text);
    if (text.starts_with(ELLIPSIS))
        tooMany -= std::string_view(ELLIPSIS).size();
    // Binary search: tooMany never fits, and fitting either fits or is the untested 0. From 0 and
    // 75 it tries 37 first and needs at most seven measurements.
    while (tooMany - fitting > 1) {
        const std::size_t middle = fitting + (tooMany - fitting) / 2;
        if (fits(trimPath(text, middle)))
            fitting = middle;
        else
            tooMany = middle;
    }
    // Set again because the last candidate tried may have been too wide. If not even one unit
    // fits, the label shows only the dots.
    label->setText(trimPath(text, fitting));
}

void Path::windowResized(platform::display::ResizeEvent&) {
    // The bar's width follows the document, which takes the new size first: refit on the next
    // frame.
    if (printed_.empty())
        return;
    // The bar may be destroyed before the frame comes, so the tick holds a weak reference and does
    // nothing once it is empty. It reads printed_ when it runs, and so fits the newest text.
    platform::WeakRef<Path> self(this);
    orvex::factory::Factory::instance().addFrameTick([self] {
        if (Path* bar = self.get())
            bar->showFitting(bar->printed_);
    });
}

void Path::videoStarted(orvex::events::OVEvent&) {
    printPath();
}

void Path::toggle(orvex::events::OVEvent&) {
    if (visiblity() == 1)
        fadeOut();
    else
        fadeIn();
}

void Path::hide(orvex::events::OVEvent&) {
    fadeOut();
}

void Path::back(orvex::events::OVEvent&) {
    sendEvent(events::PageEventType::GO_BACK_TO_PAGE, true);
}

// With the table reference empty, printPath returns early, so an answer that arrives after this
// prints nothing.
void Path::dropReferences(orvex::events::OVEvent&) {
    label_ = nullptr;
    topicTable_ = nullptr;
    topicList_.reset();
}

}  // namespace pages::theater::path
