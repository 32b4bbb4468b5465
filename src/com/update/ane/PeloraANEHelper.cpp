/*
 * Owns the single update context and relays its status events to the application. The constructor
 * creates the context, subscribes to it and lends its raw pointer to the command wrapper. The
 * destructor ends the subscription, disposes the context and makes the wrapper forget it, before
 * the members themselves are destroyed.
 */
#include "com/update/ane/PeloraANEHelper.h"

#include "com/update/ane/ANESyncEvent.h"

namespace com::update::ane {

namespace {

std::unique_ptr<PeloraANEHelper>& instance() {
    static std::unique_ptr<PeloraANEHelper> helper;
    return helper;
}

}  // namespace

PeloraANEHelper& PeloraANEHelper::getInstance() {
    auto& helper = instance();
    if (!helper)
        helper.reset(new PeloraANEHelper());
    return *helper;
}

bool PeloraANEHelper::hasInstance() {
    return instance() != nullptr;
}

void PeloraANEHelper::clear() {
    // reset() nulls the pointer before deleting the object, so hasInstance() is already false
    // while the destructor runs.
    instance().reset();
}

PeloraANEHelper::PeloraANEHelper()
    : context_(ExtensionContext::createExtensionContext(EXTENSION_ID, CONTEXT_TYPE)) {
    if (context_)
        context_->addEventListener(StatusEvent::STATUS, this, &PeloraANEHelper::status);
    apkupdateSDK_ = std::make_unique<APKUpdateInterface>(context_.get());
}

PeloraANEHelper::~PeloraANEHelper() {
    if (context_) {
        // Unsubscribing comes first, so nothing sent during dispose() can reach this object.
        context_->removeEventListener(StatusEvent::STATUS, this, &PeloraANEHelper::status);
        context_->dispose();
    }
    apkupdateSDK_->release();
}

void PeloraANEHelper::status(StatusEvent& event) {
    // Copies: a listener may clear this object.
    const std::string code = event.code;
    const std::string level = event.level;
    if (callback_)
        callback_(code, level);
    ANESyncEvent notification(code, level);
    dispatchEvent(notification);
}

}  // namespace com::update::ane
