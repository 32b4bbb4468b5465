#pragma once
// Runs the steps of a script against the running application, on its loop.
//
//   Immediate steps (input, dump, screenshot, expectations) run one after the
//   other in the same turn. A waiting step (wait-event, wait-element, frames,
//   sleep) lets the loop run; when it holds, the next steps run in a later turn,
//   never inside a dispatch or a frame. A wait counts only what happens after the
//   previous step ended: events are kept from the end of each step on.
//   The first failing step ends the run (status 1, the step on standard error);
//   the end of the script ends it with 0. Either way the loop is told to quit.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppSession.h"
#include "ElementQuery.h"
#include "EventTap.h"
#include "Output.h"
#include "Step.h"

namespace drive {

class StepRunner {
public:
    StepRunner(AppSession& session, std::vector<Step> steps, Output& output, bool printEvents);
    ~StepRunner();
    StepRunner(const StepRunner&) = delete;
    StepRunner& operator=(const StepRunner&) = delete;

    // Runs the steps up to the first wait; the loop does the rest.
    void start();
    bool finished() const { return status_.has_value(); }
    // 0 or 1 once finished; when the application ended first, 1 (reported).
    int exitStatus();

private:
    enum class Outcome { Done, Waiting, Failed };
    enum class WaitKind { None, Event, Element, Frames, Sleep };

    void run();
    Outcome begin(const Step& step);
    Outcome beginWait(const Step& step);
    void waitHeld();
    void timedOut();
    void stopWaiting();
    Outcome failure(const Step& step, const std::string& why);
    void end(int status);

    void observe(const orvex::events::OVEvent& event);
    void frameDone();
    bool elementShown(const std::string& name) const;
    Element* element(const std::string& name) const;
    platform::display::Point pixels(double x, double y) const;

    AppSession& session_;
    std::vector<Step> steps_;
    Output& output_;
    bool printEvents_;
    std::unique_ptr<EventTap> tap_;
    std::uint64_t frameCallback_ = 0;

    std::size_t next_ = 0;
    std::optional<int> status_;
    std::vector<std::string> journal_;  // event types since the last step ended
    unsigned held_ = 0;                 // modifiers of "hold", sent with pointer steps

    WaitKind waiting_ = WaitKind::None;
    const Step* waitStep_ = nullptr;
    std::int64_t framesLeft_ = 0;
    bool holdingFrames_ = false;
    bool continuationPosted_ = false;
    platform::TimerId timer_;
};

}  // namespace drive
