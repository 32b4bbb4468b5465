#include "app/turner/Fader.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "events/PageEventType.h"
#include "orvex/events/ElementEventType.h"
#include "platform/loop/Loop.h"

namespace app::turner {

namespace {

// The slides running now, one per element at most.
std::vector<platform::WeakRef<Fader>>& runningSlides() {
    static std::vector<platform::WeakRef<Fader>> slides;
    return slides;
}

void setPointerInput(Fader::Element& element, bool enabled) {
    element.setMouseEnabled(enabled);
    element.setMouseChildren(enabled);
}

}  // namespace

Fader::Fader(Element* target) : target_(target) {}

Fader::~Fader() {
    removeEventListeners(this);
}

void Fader::start(int type, int direction, bool removeWhenComplete) {
    Element* target = target_.get();
    if (!target || running_)
        return;
    type_ = type;
    direction_ = direction;
    removeWhenComplete_ = removeWhenComplete;

    auto& slides = runningSlides();
    std::erase_if(slides, [](const platform::WeakRef<Fader>& slide) { return !slide.get(); });
    for (auto& slide : std::vector<platform::WeakRef<Fader>>(slides)) {
        Fader* older = slide.get();
        if (older && older != this && older->target() == target) {
            removeWhenComplete_ = removeWhenComplete_ || older->removeWhenComplete_;
            older->stop();
        }
    }
    slides.emplace_back(this);
    running_ = true;
    // Made by std::make_shared, it holds on to itself until it ends.
    self_ = weak_from_this().lock();

    setPointerInput(*target, false);
    platform::WeakRef<Fader> self(this);
    target->sendEvent(
        type_ == TYPE_IN ? events::PageEventType::TURN_PAGE_IN : events::PageEventType::TURN_PAGE_OUT, true,
        target->name());
    // A handler of the start event may have removed the element or started another slide.
    if (!self.get() || !running_)
        return;
    target = target_.get();
    if (!target) {
        stop();
        return;
    }
    place(*target);
    // A page removed by someone else ends its slide at once, not at the next frame.
    target->addEventListener(orvex::events::ElementEventType::DESTROY, this, &Fader::targetDestroyed);
    addEventListener(platform::display::Event::ENTER_FRAME, this, &Fader::frame);
}

void Fader::frame(platform::display::Event&) {
    Element* target = target_.get();
    if (!running_)
        return;
    if (!target) {
        stop();
        return;
    }
    if (step(*target))
        complete();
}

void Fader::targetDestroyed(platform::display::Event&) {
    stop();
}

void Fader::complete() {
    Element* target = target_.get();
    removeEventListener(platform::display::Event::ENTER_FRAME, this, &Fader::frame);
    running_ = false;
    if (target) {
        platform::WeakRef<Element> element(target);
        target->sendEvent(type_ == TYPE_IN ? events::PageEventType::TURN_PAGE_IN_COMPLETED
                                           : events::PageEventType::TURN_PAGE_OUT_COMPLETED,
                          true, target->name());
        if ((target = element.get())) {
            setPointerInput(*target, true);
            if (removeWhenComplete_)
                target->removeFromStage();
        }
    }
    release();
}

void Fader::stop() {
    if (!running_)
        return;
    removeEventListener(platform::display::Event::ENTER_FRAME, this, &Fader::frame);
    running_ = false;
    release();
}

void Fader::release() {
    removeEventListeners(this);
    target_.reset();
    auto& slides = runningSlides();
    std::erase_if(slides, [this](const platform::WeakRef<Fader>& slide) {
        return !slide.get() || slide.get() == this;
    });
    // NOTE: this may run inside this object's own frame notification, so the last
    // reference is let go in a later turn of the loop, never here.
    if (auto self = std::move(self_)) {
        if (auto* loop = platform::Loop::current())
            loop->post([self] {});
    }
}

}  // namespace app::turner
