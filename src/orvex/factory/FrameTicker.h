#pragma once
// The application's per-frame tick list (base of the Factory).
//
//   addFrameTick ... the callback runs once, on the second frame after it was
//                    added between frames, or on the next frame when added by a
//                    tick's callback; callbacks run in the order added
//   frames ......... those of the display root handed over by setStage; before
//                    that the list only collects. The list listens to frames only
//                    while it holds ticks, so an idle screen stays idle.

#include <cstdint>
#include <deque>
#include <functional>

#include "orvex/factory/Tick.h"
#include "platform/WeakRef.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"

namespace orvex::factory {

class FrameTicker {
public:
    FrameTicker() = default;
    FrameTicker(const FrameTicker&) = delete;
    FrameTicker& operator=(const FrameTicker&) = delete;
    virtual ~FrameTicker();

    void addFrameTick(std::function<void()> callback);
    std::size_t tickCount() const { return ticks_.size(); }

    // The display root whose frames drive the list (null before it is given).
    platform::display::Stage* stage() const { return stage_.get(); }

protected:
    void setStage(platform::display::Stage* stage);
    void clearTicks();

private:
    void onFrame(platform::display::Event& event);
    void updateFrameListener();

    platform::WeakRef<platform::display::Stage> stage_;
    std::deque<Tick> ticks_;
    platform::WeakRef<platform::display::Stage> listeningOn_;
    std::uint64_t frameListener_ = 0;
    bool visiting_ = false;
};

}  // namespace orvex::factory
