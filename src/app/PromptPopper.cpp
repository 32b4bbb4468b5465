/*
 * Shows the busy icon and shuts off pointer input while server calls run, driven by three events
 * heard on the root. A lock sets both, an unlock lifts them once the data adapter has no call
 * left, and a network error lifts them at once.
 */
#include "app/PromptPopper.h"

#include <string>

#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/events/DataEventType.h"
#include "orvex/events/ErrorEvenType.h"
#include "orvex/factory/Factory.h"
#include "platform/system/Trace.h"

namespace app {

using common::loading::Loading;

PromptPopper::PromptPopper() {
    attachEvent(orvex::events::DataEventType::DATA_LOCK, this, &PromptPopper::dataLocked);
    attachEvent(orvex::events::DataEventType::DATA_UNLOCK, this, &PromptPopper::dataUnlocked);
    attachEvent(orvex::events::ErrorEvenType::NETWORK_ERROR, this, &PromptPopper::networkFailed);
}

void PromptPopper::dataLocked(orvex::events::OVEvent&) {
    if (icon_.get())
        return;
    if (auto* source = orvex::factory::Factory::instance().findTemplate(Loading::TEMPLATE)) {
        if (auto* icon = dynamic_cast<Loading*>(source->createElement(this))) {
            icon_ = icon;
            icon->fadeIn();
        }
    } else {
        platform::system::trace("Can't find template named \"" + std::string(Loading::TEMPLATE) + "\"");
    }
    // Input is blocked even when no icon could be made.
    blockInput(true);
}

void PromptPopper::dataUnlocked(orvex::events::OVEvent&) {
    if (orvex::data::provider::DataProviderAdapter::instance().hasJSON())
        return;
    release();
}

void PromptPopper::networkFailed(orvex::events::OVEvent&) {
    release();
}

void PromptPopper::release() {
    if (Loading* icon = icon_.get()) {
        // Clearing the reference first lets a new lock make its own icon while this one is still
        // fading.
        icon_.reset();
        icon->fadeOut();
    }
    blockInput(false);
}

void PromptPopper::blockInput(bool blocked) {
    blocked_ = blocked;
    setMouseEnabled(!blocked);
    setMouseChildren(!blocked);
}

}  // namespace app
