/*
 * Keeps a single message bar on the document root and lets events carry it through its life. pop
 * replaces the bar and fills in the text; the handlers registered in the constructor then hand
 * over to one another, from created children to fade in, timer, fade out and removal.
 */
#include "common/popup/Popup.h"

#include "events/FadingEventType.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/label/Label.h"
#include "platform/system/Trace.h"

namespace common::popup {

using orvex::factory::Factory;
using orvex::ui::elements::label::Label;

Popup* Popup::pop(const std::string& text, bool striking) {
    Factory& factory = Factory::instance();
    auto* document = factory.document();
    if (!document)
        return nullptr;
    // The old bar goes before the template is looked up, so it disappears even when the new one
    // can't be made.
    if (auto* shown = document->findChild(NAME))
        shown->removeFromStage();
    const std::string_view name = striking ? STRIKING_TEMPLATE : NORMAL_TEMPLATE;
    auto* source = factory.findTemplate(name);
    if (!source) {
        platform::system::trace("Can't find template named \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto* popup = dynamic_cast<Popup*>(source->createElement(document));
    if (popup)
        popup->load(text);
    return popup;
}

Popup::Popup() {
    onAfterCreateChildren(this, &Popup::childrenCreated);
    attachEvent(events::FadingEventType::FADE_IN_COMPLETED, this, &Popup::fadedIn);
    attachEvent(events::FadingEventType::FADE_OUT_COMPLETED, this, &Popup::fadedOut);
    onDestroy(this, &Popup::destroyed);
}

void Popup::load(const std::string& text) {
    // Without a Label named "text" the message is dropped silently, and text() answers with an
    // empty string.
    if (auto* label = dynamic_cast<Label*>(findChild("text")))
        label->setText(text);
}

std::string Popup::text() const {
    auto* label = dynamic_cast<Label*>(findChild("text"));
    return label ? label->getText() : std::string();
}

void Popup::childrenCreated(orvex::events::OVEvent&) {
    setAlpha(0);
    fadeIn();
}

void Popup::fadedIn(orvex::events::OVEvent& event) {
    if (event.origin() != this)
        return;
    timer_.start(SHOWN_MS, platform::TimerRepeat::Once, [this] { fadeOut(); });
}

void Popup::fadedOut(orvex::events::OVEvent& event) {
    if (event.origin() == this)
        removeFromStage();
}

void Popup::destroyed(orvex::events::OVEvent&) {
    // The timer's callback holds a bare this, so a pending timer must not outlive the element.
    timer_.stop();
}

}  // namespace common::popup
