/*
 * Runs the parsed steps in order on the application's own event loop. run() carries out steps one
 * after another until one has to wait; beginWait() then arms a timer, a hold on frames or both,
 * and control goes back to the loop. Events from the tap, drawn frames and timers end the wait
 * through waitHeld(), which posts run() again, or through timedOut(), which fails the script. Once
 * status_ is set no further step starts. exitStatus() is meant for after the loop has ended.
 */
#include "StepRunner.h"

#include <algorithm>

#include "ElementQuery.h"
#include "Script.h"
#include "TreeDump.h"
#include "orvex/ui/elements/document/Document.h"

namespace drive {

using Kind = Step::Kind;

StepRunner::StepRunner(AppSession& session, std::vector<Step> steps, Output& output, bool printEvents)
    : session_(session), steps_(std::move(steps)), output_(output), printEvents_(printEvents) {
    // The tap and the frame callback both keep a pointer to this object. The tap works from here
    // on, so events that come before start() already reach the journal.
    tap_ =
        std::make_unique<EventTap>(session_.stage(), [this](const orvex::events::OVEvent& e) { observe(e); });
    // After the window's renderer: a frame counts once it is drawn.
    frameCallback_ = session_.loop().addFrameCallback([this] { frameDone(); }, platform::FrameStage::Render);
}

StepRunner::~StepRunner() {
    stopWaiting();
    session_.loop().removeFrameCallback(frameCallback_);
}

void StepRunner::start() {
    run();
}

int StepRunner::exitStatus() {
    if (!status_) {
        // During a wait the message names the step waited on, otherwise the next one to run; after
        // the last step there is none to name.
        const Step* at = waitStep_ ? waitStep_ : (next_ < steps_.size() ? &steps_[next_] : nullptr);
        output_.error("orbilo-drive: the application ended before the script did" +
                      (at ? " (at " + describeStep(*at) + ")" : std::string()));
        // Stored, so that a second call returns 1 without printing the message again.
        status_ = 1;
    }
    return *status_;
}

void StepRunner::run() {
    // Cleared first, so that a wait which begins and ends later can post the next run.
    continuationPosted_ = false;
    while (!status_ && waiting_ == WaitKind::None) {
        if (next_ >= steps_.size()) {
            end(0);
            return;
        }
        const Step& step = steps_[next_];
        const Outcome outcome = begin(step);
        if (outcome == Outcome::Failed)
            return;
        // next_ still points at the waiting step; waitHeld() moves it on once the wait is over.
        if (outcome == Outcome::Waiting)
            return;
        ++next_;
        journal_.clear();
    }
}

// Drops the timer and the frame hold before asking the loop to quit, with the same status that
// exitStatus() will return.
void StepRunner::end(int status) {
    stopWaiting();
    status_ = status;
    session_.loop().quit(status);
}

// Ends the whole script, not just the step. Returning Failed lets the cases of begin() report and
// leave in one statement.
StepRunner::Outcome StepRunner::failure(const Step& step, const std::string& why) {
    output_.error("orbilo-drive: " + describeStep(step) + ": " + why);
    end(1);
    return Outcome::Failed;
}

// Searches anew at each call and keeps no pointer between steps, since the tree may change while
// the loop runs.
Element* StepRunner::element(const std::string& name) const {
    return findElement(session_.document(), name);
}

bool StepRunner::elementShown(const std::string& name) const {
    const Element* found = element(name);
    return found && isShown(*found);
}

platform::display::Point StepRunner::pixels(double x, double y) const {
    return StageUnits(session_.document()).toPixels({x, y});
}

StepRunner::Outcome StepRunner::begin(const Step& step) {
    auto& stage = session_.stage();
    switch (step.kind) {
        case Kind::WaitEvent:
        case Kind::WaitElement:
        case Kind::Frames:
        case Kind::Sleep:
            return beginWait(step);
        case Kind::Click: {
            Element* target = element(step.name);
            if (!target)
                return failure(step, "no element named \"" + step.name + "\"");
            if (!isShown(*target))
                return failure(step, "\"" + step.name + "\" is not shown");
            // The click point comes back in stage units, so it takes the same way through pixels()
            // as a point written in the script.
            const auto point = StageUnits(session_.document()).clickPointOf(*target);
            const auto at = pixels(point.x, point.y);
            stage.injectClick(at.x, at.y, held_);
            return Outcome::Done;
        }
        case Kind::ClickAt: {
            const auto at = pixels(step.x, step.y);
            stage.injectClick(at.x, at.y, held_);
            return Outcome::Done;
        }
        case Kind::Press: {
            const auto at = pixels(step.x, step.y);
            stage.injectPointerDown(at.x, at.y, platform::display::PointerButton::Primary, false, held_);
            return Outcome::Done;
        }
        case Kind::Move: {
            const auto at = pixels(step.x, step.y);
            stage.injectPointerMove(at.x, at.y, false, held_);
            return Outcome::Done;
        }
        case Kind::Release: {
            const auto at = pixels(step.x, step.y);
            stage.injectPointerUp(at.x, at.y, platform::display::PointerButton::Primary, false, held_);
            return Outcome::Done;
        }
        case Kind::Wheel: {
            const auto at = pixels(step.x, step.y);
            stage.injectWheel(at.x, at.y, 0, step.delta, held_);
            return Outcome::Done;
        }
        case Kind::Type:
            if (!stage.focus())
                return failure(step, "nothing has the keyboard focus");
            stage.injectTextInput(step.text);
            return Outcome::Done;
        case Kind::Hold:
            // Stays in force for later pointer steps until another hold replaces it. A key step
            // uses its own modifiers instead.
            held_ = step.key.modifiers;
            return Outcome::Done;
        case Kind::Key:
            stage.injectKeyDown(step.key.code, step.key.modifiers);
            stage.injectKeyUp(step.key.code, step.key.modifiers);
            return Outcome::Done;
        case Kind::Dump: {
            Element* root = step.name.empty() ? session_.document() : element(step.name);
            if (!root)
                return failure(step, step.name.empty() ? std::string("there is no document yet")
                                                       : "no element named \"" + step.name + "\"");
            for (const auto& line : TreeDump::lines(*root, StageUnits(session_.document())))
                output_.line(line);
            return Outcome::Done;
        }
        case Kind::Screenshot: {
            // Draws first, so that the picture shows what the steps just before it changed.
            session_.window().renderNow(platform::render::RenderMode::Always);
            auto written = session_.window().renderer().screenshot(step.name);
            if (!written)
                return failure(step, written.error().message);
            return Outcome::Done;
        }
        case Kind::ExpectText: {
            const Element* target = element(step.name);
            if (!target)
                return failure(step, "no element named \"" + step.name + "\"");
            auto text = shownText(*target);
            if (!text)
                return failure(step, "\"" + step.name + "\" shows no text");
            // The whole text must match exactly, blanks included; quotedText makes line breaks and
            // tabs visible in the message.
            if (*text != step.text)
                return failure(step, "\"" + step.name + "\" shows " + quotedText(*text));
            return Outcome::Done;
        }
        case Kind::ExpectVisible: {
            const Element* target = element(step.name);
            if (!target)
                return failure(step, "no element named \"" + step.name + "\"");
            if (!isShown(*target))
                return failure(step, "\"" + step.name + "\" is not shown");
            return Outcome::Done;
        }
        case Kind::ExpectAbsent:
            // Asks about the tree, not about visibility: an element that is present but hidden
            // fails this step.
            if (element(step.name))
                return failure(step, "an element named \"" + step.name + "\" is in the tree");
            return Outcome::Done;
    }
    return failure(step, "unknown step");
}

// Returns Done without arming anything when the condition already holds. Otherwise it records what
// is awaited in waiting_ and waitStep_ for the callbacks to check.
StepRunner::Outcome StepRunner::beginWait(const Step& step) {
    auto& loop = session_.loop();
    switch (step.kind) {
        case Kind::WaitEvent:
            // The journal holds the event types seen since the previous step finished, so an event
            // that came before this wait began is not missed.
            if (std::find(journal_.begin(), journal_.end(), step.name) != journal_.end())
                return Outcome::Done;
            waiting_ = WaitKind::Event;
            break;
        case Kind::WaitElement:
            if (elementShown(step.name))
                return Outcome::Done;
            waiting_ = WaitKind::Element;
            // Looked at after every frame; frames keep coming while waiting.
            loop.holdFrames();
            // Remembers the hold, so that stopWaiting() releases it exactly once.
            holdingFrames_ = true;
            break;
        case Kind::Frames:
            if (step.count == 0)
                return Outcome::Done;
            waiting_ = WaitKind::Frames;
            framesLeft_ = step.count;
            loop.holdFrames();
            holdingFrames_ = true;
            break;
        case Kind::Sleep:
            if (step.count == 0)
                return Outcome::Done;
            waiting_ = WaitKind::Sleep;
            // For a sleep the timer means success, so it calls waitHeld(). The early return below
            // keeps the time-out timer from being started as well.
            timer_ = loop.startTimer(step.count, platform::TimerRepeat::Once, [this] { waitHeld(); });
            waitStep_ = &step;
            return Outcome::Waiting;
        default:
            return failure(step, "not a wait");
    }
    // Points into steps_, which must not change while a wait is on.
    waitStep_ = &step;
    // Frames have no time-out: a frame always comes while they are held.
    if (step.kind != Kind::Frames)
        timer_ = loop.startTimer(step.count, platform::TimerRepeat::Once, [this] { timedOut(); });
    return Outcome::Waiting;
}

// Can be called in any state and more than once, because each resource is dropped only if it is
// held. It leaves waitStep_ for the caller to clear.
void StepRunner::stopWaiting() {
    auto& loop = session_.loop();
    if (timer_) {
        loop.stopTimer(timer_);
        timer_ = {};
    }
    if (holdingFrames_) {
        loop.releaseFrames();
        holdingFrames_ = false;
    }
    waiting_ = WaitKind::None;
}

// Called from inside an event dispatch, a frame callback or a timer. It therefore posts run()
// instead of calling it, so that the next step does not start in the middle of that work.
void StepRunner::waitHeld() {
    if (waiting_ == WaitKind::None || status_)
        return;
    stopWaiting();
    waitStep_ = nullptr;
    ++next_;
    // Events that arrive between here and the posted run() are journaled for the next step.
    journal_.clear();
    if (!continuationPosted_) {
        continuationPosted_ = true;
        session_.loop().post([this] { run(); });
    }
}

void StepRunner::timedOut() {
    // This one-shot timer has just fired, so its handle is forgotten before failure() reaches
    // stopWaiting().
    timer_ = {};
    if (waiting_ == WaitKind::None || status_ || !waitStep_)
        return;
    const Step& step = *waitStep_;
    waitStep_ = nullptr;
    (void)failure(step, "timed out after " + std::to_string(step.count) + " ms");
}

void StepRunner::observe(const orvex::events::OVEvent& event) {
    // Printing comes before the status test, so events are still shown after the script has ended.
    if (printEvents_)
        output_.line(EventTap::describe(event));
    if (status_)
        return;
    // The matching event is used up and not journaled: two waits in a row for the same type need
    // two events.
    if (waiting_ == WaitKind::Event && waitStep_ && event.type() == waitStep_->name) {
        waitHeld();
        return;
    }
    journal_.push_back(event.type());
}

void StepRunner::frameDone() {
    if (status_)
        return;
    if (waiting_ == WaitKind::Frames) {
        // With a count of 3, the first two frames leave 2 and 1, and the third ends the wait.
        if (--framesLeft_ <= 0)
            waitHeld();
    } else if (waiting_ == WaitKind::Element && waitStep_ && elementShown(waitStep_->name)) {
        waitHeld();
    }
}

}  // namespace drive
