#include "orvex/factory/FrameTicker.h"

namespace orvex::factory {

using platform::display::Event;

FrameTicker::~FrameTicker() {
    if (auto* s = listeningOn_.get())
        s->removeEventListener(frameListener_);
}

void FrameTicker::addFrameTick(std::function<void()> callback) {
    ticks_.emplace_back(std::move(callback));
    updateFrameListener();
}

void FrameTicker::setStage(platform::display::Stage* stage) {
    stage_ = stage;
    updateFrameListener();
}

void FrameTicker::clearTicks() {
    ticks_.clear();
    updateFrameListener();
}

void FrameTicker::updateFrameListener() {
    if (visiting_)
        return;
    bool wanted = !ticks_.empty() && stage_.get();
    auto* current = listeningOn_.get();
    if (current && (!wanted || current != stage_.get())) {
        current->removeEventListener(frameListener_);
        listeningOn_.reset();
        current = nullptr;
    }
    if (wanted && !current) {
        listeningOn_ = stage_;
        frameListener_ = stage_->addEventListener(Event::ENTER_FRAME, [this](Event& e) { onFrame(e); });
    }
}

void FrameTicker::onFrame(Event&) {
    // NOTE: ticks appended by callbacks are visited in this same pass (and so run
    // one frame later); finished ticks leave only from the head of the list.
    visiting_ = true;
    std::size_t i = 0;
    while (i < ticks_.size()) {
        ticks_[i].check();
        if (i == 0 && !ticks_.empty() && ticks_.front().destroyed()) {
            ticks_.pop_front();
            continue;
        }
        ++i;
    }
    visiting_ = false;
    updateFrameListener();
}

}  // namespace orvex::factory
