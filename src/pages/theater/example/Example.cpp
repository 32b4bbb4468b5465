#include "pages/theater/example/Example.h"

#include <algorithm>
#include <limits>

#include "common/courseTable/CourseFields.h"
#include "common/exercising/TemplateMaker.h"
#include "events/ExampleEventType.h"
#include "events/FadingEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/events/FileEventType.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "pages/theater/data/ExampleTable.h"
#include "platform/WeakRef.h"

namespace pages::theater::example {

using Json = nlohmann::ordered_json;

Example::Example() {
    onAfterCreateChildren(this, &Example::childrenCreated);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Example::clicked);
    attachEvent(events::ExampleEventType::TIME_OUT, this, &Example::timedOut);
    attachEvent(events::ExampleEventType::CLOSE, this, &Example::otherExampleDue,
                orvex::events::EventTarget::STAGE);
    attachEvent(events::FadingEventType::FADE_OUT_COMPLETED, this, &Example::fadedOut);
    bindDataInput(std::string(PROVIDER),
                  [this](const orvex::ui::elements::element::DataBinding::Answer& answer,
                         const std::string&) { answered(answer); });
}

namespace {

// Where the path of an address begins: after "scheme:" and, when "//" follows (or the
// address starts with it), after the authority (host, port, user), which has points of
// its own. `address` ends before any query or fragment.
std::size_t examplePathStart(std::string_view address) {
    std::size_t start = 0;
    const std::size_t colon = address.find(':');
    const std::size_t slash = address.find('/');
    if (colon != std::string_view::npos && colon > 0 && (slash == std::string_view::npos || colon < slash))
        start = colon + 1;
    if (address.substr(start, 2) != "//")
        return start;
    const std::size_t path = address.find('/', start + 2);
    return path == std::string_view::npos ? address.size() : path;
}

}  // namespace

std::string Example::getPictureURL(const std::string& first, int index) {
    if (index <= 0)
        return first;
    // Only the last segment of the path names the picture file: the host, earlier
    // folders, the query and the fragment may all hold points.
    const std::string_view path = std::string_view(first).substr(0, first.find_first_of("?#"));
    const std::size_t start = examplePathStart(path);
    const std::size_t slash = path.rfind('/');
    const std::size_t segment = slash == std::string_view::npos || slash < start ? start : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot < segment)
        return first;
    return first.substr(0, dot) + " (" + std::to_string(index + 1) + ")" + first.substr(dot);
}

void Example::childrenCreated(orvex::events::OVEvent&) {
    setAlpha(0);
    fadeIn();
    auto* table = data::ExampleTable::instance();
    auto example = table ? table->getCurrentExample() : nullptr;
    if (!example) {
        // Nothing to show: end on a later frame, after the player has paused for this page.
        platform::WeakRef<Example> self(this);
        // The tick holds a weak reference because the page may be gone by the time the frame
        // comes.
        orvex::factory::Factory::instance().addFrameTick([self] {
            if (Example* page = self.get())
                page->leave();
        });
        return;
    }
    Json parameter;
    parameter["ExerciseIDList"] = example->questionID;
    outputData(parameter, std::string(PROVIDER), false, true);
}

void Example::answered(const orvex::ui::elements::element::DataBinding::Answer& answer) {
    const Json* entry = nullptr;
    if (answer && answer->is_object()) {
        auto data = answer->find("Data");
        if (data != answer->end() && data->is_object()) {
            auto list = data->find("ExerciseDetailList");
            if (list != data->end() && list->is_array() && !list->empty() && list->front().is_object())
                entry = &list->front();
        }
    }
    if (!entry) {
        leave();
        return;
    }
    // A count below one (or none) still leaves the first page to show.
    count_ = static_cast<int>(
        std::clamp<long long>(common::courseTable::CourseFields::integer(*entry, "ImageCount"), 1,
                              std::numeric_limits<int>::max()));
    auto address = entry->find("ExerciseContentsImageURL");
    first_ = address != entry->end() && address->is_string() ? address->get<std::string>() : std::string();
    index_ = 0;
    showPage();
}

void Example::showPage() {
    if (auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChild(INDEX)))
        label->setText(std::to_string(index_ + 1) + " / " + std::to_string(count_));
    const std::string address = getPictureURL(first_, index_);
    if (address.empty()) {
        // The picture would quietly load nothing and the countdown would never start:
        // report the load as failed, so the pupil can continue after the countdown.
        sendEvent(orvex::events::FileEventType::LOAD_FILE_ERROR, true);
        return;
    }
    if (auto* picture = dynamic_cast<orvex::ui::elements::picture::Picture*>(findChild(PICTURE)))
        picture->loadURLContent(address);
}

void Example::clicked(orvex::events::OVEvent& event) {
    const std::string name = event.dataA.toText();
    if (name == NEXT) {
        // The index stays below the count: with 3 pages it stops at 2, shown as "3 / 3".
        if (index_ < count_ - 1) {
            ++index_;
            showPage();
        }
    } else if (name == PREV) {
        if (count_ > 1 && index_ > 0) {
            --index_;
            showPage();
        }
    } else if (name == CONTINUE && enabled_) {
        // Cleared before leaving, so a second click during the fade has no effect.
        enabled_ = false;
        leave();
    }
}

void Example::timedOut(orvex::events::OVEvent&) {
    // A countdown that ends while the page is already fading must not bring up the continue
    // button.
    if (leaving_)
        return;
    enabled_ = true;
    if (auto* counter = findChild(COUNTER))
        counter->removeFromStage();
    common::exercising::makeFromTemplate(CONTINUE_TEMPLATE, this);
}

void Example::leave() {
    if (leaving_)
        return;
    leaving_ = true;
    // The current example is cleared before CLOSED goes out, so listeners to that event no longer
    // find this one in the table.
    if (auto* table = data::ExampleTable::instance())
        table->clearCurrentExample();
    sendEvent(events::ExampleEventType::CLOSED, true);
    fadeOut();
}

void Example::otherExampleDue(orvex::events::OVEvent&) {
    // Goes without leave(): CLOSED would resume the video although the next example is about to
    // open, and the player sets that example itself after sending this event.
    removeFromStage();
}

void Example::fadedOut(orvex::events::OVEvent& event) {
    // Acts only on the page's own fade, not on one that ended in another element.
    if (event.origin() == this)
        removeFromStage();
}

}  // namespace pages::theater::example
