/*
 * Checks how an event travels through a chain of three nodes: down from the root to capture
 * listeners, then to the target, then back up if it bubbles. Listeners append labels to a log
 * shared by the chain, and comparing that log with an expected list proves both who was called and
 * in which order. Further tests cover what identifies a registration, changes to the listener list
 * during dispatch, exceptions, frame events and the dispatch observer. The trace sink and the
 * observer are not tied to a chain, so the tests that set them also put them back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"

using namespace platform::display;
using platform::WeakRef;

namespace {

// root > mid > leaf, each named.
struct Chain {
    std::unique_ptr<Container> root = std::make_unique<Container>();
    // Borrowed like leaf: root owns mid and mid owns leaf, so both pointers last as long as the
    // tree is left intact.
    Container* mid;
    Container* leaf;
    std::vector<std::string> log;

    Chain() {
        root->setName("root");
        mid = root->emplaceChild<Container>();
        mid->setName("mid");
        leaf = mid->emplaceChild<Container>();
        leaf->setName("leaf");
    }

    // Adds a "ping" listener that logs its label and then runs the optional extra action. The
    // listener captures this, so a Chain must stay at the address where it was built.
    void listen(DisplayObject* node, const std::string& label,
                ListenerPhase phase = ListenerPhase::TargetAndBubble, int priority = 0,
                std::function<void(Event&)> extra = {}) {
        node->addEventListener(
            "ping",
            [this, label, extra](Event& e) {
                // Logged before extra runs, so a listener that stops the event or throws still
                // leaves its label.
                log.push_back(label);
                if (extra)
                    extra(e);
            },
            ListenerOptions{priority, phase});
    }
};

// Serves as the owner in method registrations; its two methods show that the method is part of a
// registration's identity.
class Counter {
public:
    void onPing(Event&) { ++count; }
    void onOther(Event&) { ++other; }
    int count = 0;
    int other = 0;
};

}  // namespace

TEST(EventDispatch, CaptureTargetBubbleWithPriorities) {
    Chain c;
    c.listen(c.root.get(), "root-capture", ListenerPhase::Capture);
    c.listen(c.mid, "mid-capture-low", ListenerPhase::Capture, -1);
    c.listen(c.mid, "mid-capture-high", ListenerPhase::Capture, 5);
    c.listen(c.leaf, "leaf-first");
    c.listen(c.leaf, "leaf-urgent", ListenerPhase::TargetAndBubble, 10);
    c.listen(c.leaf, "leaf-second");
    c.listen(c.leaf, "leaf-capture-never", ListenerPhase::Capture);  // capture listeners skip the target
    c.listen(c.mid, "mid-bubble");
    c.listen(c.root.get(), "root-bubble");

    Event e("ping", true);
    c.leaf->dispatchEvent(e);
    // Within a node, higher priority goes first (5 before -1, 10 before 0), and equal priorities
    // keep the order of registration, as with leaf-first and leaf-second.
    EXPECT_EQ(c.log,
              (std::vector<std::string>{"root-capture", "mid-capture-high", "mid-capture-low", "leaf-urgent",
                                        "leaf-first", "leaf-second", "mid-bubble", "root-bubble"}));
    // After dispatch the phase is reset, but the target stays readable.
    EXPECT_EQ(e.phase(), EventPhase::None);
    EXPECT_EQ(e.target(), c.leaf);
}

TEST(EventDispatch, NonBubblingEventStillHasACapturePhase) {
    Chain c;
    c.listen(c.root.get(), "root-capture", ListenerPhase::Capture);
    c.listen(c.leaf, "leaf");
    c.listen(c.mid, "mid-bubble");
    // Without bubbling only the way up is dropped: root still captures, while mid's listener stays
    // silent because mid is not the target.
    Event e("ping", false);
    c.leaf->dispatchEvent(e);
    EXPECT_EQ(c.log, (std::vector<std::string>{"root-capture", "leaf"}));
}

TEST(EventDispatch, StopPropagationFinishesTheCurrentNodeOnly) {
    Chain c;
    // Stopping on the way down keeps the event from its own target too, so neither leaf nor
    // root-bubble is logged, yet the second listener on mid still runs.
    c.listen(c.mid, "mid-capture-1", ListenerPhase::Capture, 0, [](Event& e) { e.stopPropagation(); });
    c.listen(c.mid, "mid-capture-2", ListenerPhase::Capture);
    c.listen(c.leaf, "leaf");
    c.listen(c.root.get(), "root-bubble");
    Event e("ping", true);
    c.leaf->dispatchEvent(e);
    EXPECT_EQ(c.log, (std::vector<std::string>{"mid-capture-1", "mid-capture-2"}));
}

TEST(EventDispatch, StopPropagationWhileBubbling) {
    Chain c;
    c.listen(c.leaf, "leaf");
    // The same rule on the way up: mid-2 shares the node and is called, root is not.
    c.listen(c.mid, "mid-1", ListenerPhase::TargetAndBubble, 0, [](Event& e) { e.stopPropagation(); });
    c.listen(c.mid, "mid-2");
    c.listen(c.root.get(), "root");
    Event e("ping", true);
    c.leaf->dispatchEvent(e);
    EXPECT_EQ(c.log, (std::vector<std::string>{"leaf", "mid-1", "mid-2"}));
}

TEST(EventDispatch, StopImmediatePropagationSkipsTheRestOfTheNode) {
    Chain c;
    // Ends the event for the other listeners of this node and for the nodes after it, so mid hears
    // nothing although the event bubbles.
    c.listen(c.leaf, "leaf-1", ListenerPhase::TargetAndBubble, 0,
             [](Event& e) { e.stopImmediatePropagation(); });
    c.listen(c.leaf, "leaf-2");
    c.listen(c.mid, "mid");
    Event e("ping", true);
    c.leaf->dispatchEvent(e);
    EXPECT_EQ(c.log, (std::vector<std::string>{"leaf-1"}));
}

TEST(EventDispatch, SameCallbackRegisteredTwiceIsDeliveredOnce) {
    Chain c;
    Counter counter;
    ListenerId first = c.leaf->addEventListener("ping", &counter, &Counter::onPing);
    // Priority is not part of the identity: asking again with 3 instead of the default returns the
    // existing id.
    ListenerId second = c.leaf->addEventListener("ping", &counter, &Counter::onPing, 3);
    EXPECT_EQ(first, second);
    // Another method, another owner or another phase are other registrations.
    c.leaf->addEventListener("ping", &counter, &Counter::onOther);
    Counter another;
    c.leaf->addEventListener("ping", &another, &Counter::onPing);
    c.mid->addEventListener("ping", &counter, &Counter::onPing, 0, ListenerPhase::Capture);
    // An explicit key de-duplicates plain callables.
    int keyed = 0;
    ListenerKey key{&keyed, 42};
    // Two lambdas have two distinct types, so the shared key is all that marks the second one as a
    // repeat.
    c.leaf->addEventListener(
        "ping", [&](Event&) { ++keyed; }, ListenerOptions{0, ListenerPhase::TargetAndBubble, key});
    c.leaf->addEventListener(
        "ping", [&](Event&) { ++keyed; }, ListenerOptions{0, ListenerPhase::TargetAndBubble, key});

    Event e("ping", true);
    c.leaf->dispatchEvent(e);
    EXPECT_EQ(counter.count, 2);  // once at the target, once capturing on mid
    EXPECT_EQ(counter.other, 1);
    EXPECT_EQ(another.count, 1);
    EXPECT_EQ(keyed, 1);

    // Takes away the target registration on leaf alone. The next event adds one call, from the
    // capture on mid, so the count goes from 2 to 3.
    c.leaf->removeEventListener("ping", &counter, &Counter::onPing);
    Event again("ping", true);
    c.leaf->dispatchEvent(again);
    EXPECT_EQ(counter.count, 3);  // only the capture registration on mid is left
}

TEST(EventDispatch, ListenerListChangedDuringDispatchIsCopyOnWrite) {
    Chain c;
    int added = 0, removedCalls = 0;
    // Declared ahead of the first listener, which captures it by reference and reads the id that
    // is assigned only after that listener is registered.
    ListenerId removable = 0;
    c.leaf->addEventListener("ping", [&](Event&) {
        // Each run adds one more listener. The first event adds one that stays silent; the second
        // event calls it and adds another that waits again, so added ends at 1.
        c.leaf->addEventListener("ping", [&](Event&) { ++added; });
        // On the second event this id is no longer registered, so removing an id twice has to be
        // harmless.
        c.leaf->removeEventListener(removable);
    });
    removable = c.leaf->addEventListener("ping", [&](Event&) { ++removedCalls; });

    Event e("ping");
    c.leaf->dispatchEvent(e);
    EXPECT_EQ(added, 0);         // waits for the next event
    EXPECT_EQ(removedCalls, 0);  // removed before its turn: skipped
    Event next("ping");
    c.leaf->dispatchEvent(next);
    EXPECT_EQ(added, 1);
}

TEST(EventDispatch, RemoveEventListenersOfAnOwnerOnEveryNode) {
    Chain c;
    Counter counter;
    c.root->addEventListener("ping", &counter, &Counter::onPing);
    c.mid->addEventListener("ping", &counter, &Counter::onPing);
    int stays = 0;
    c.mid->addEventListener("ping", [&](Event&) { ++stays; });
    // A static call that finds the owner's registrations on both root and mid; the lambda on mid
    // has no such owner and stays.
    EventDispatcher::removeEventListeners(&counter);
    Event e("ping", true);
    c.leaf->dispatchEvent(e);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(stays, 1);
}

TEST(EventDispatch, ThrowingListenerIsTracedAndDispatchGoesOn) {
    Chain c;
    std::vector<std::string> traces;
    // The sink is shared and refers to the local traces, so the previous one is kept to be put
    // back.
    auto previous = platform::system::setTraceSink([&](std::string_view line) { traces.emplace_back(line); });
    c.listen(c.leaf, "thrower", ListenerPhase::TargetAndBubble, 1,
             [](Event&) { throw std::runtime_error("bad"); });
    c.listen(c.leaf, "after");
    c.listen(c.mid, "mid");
    Event e("ping", true);
    c.leaf->dispatchEvent(e);
    // Restored before the checks, because a failing ASSERT returns early and would leave the sink
    // pointing at a dead vector.
    platform::system::setTraceSink(previous);
    EXPECT_EQ(c.log, (std::vector<std::string>{"thrower", "after", "mid"}));
    // One exception gives one trace line, which carries the exception's text.
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("bad"), std::string::npos);
}

TEST(EventDispatch, CurrentTargetAndPhaseSeenByListeners) {
    Chain c;
    std::vector<std::pair<EventDispatcher*, EventPhase>> seen;
    for (DisplayObject* node : {static_cast<DisplayObject*>(c.root.get()), static_cast<DisplayObject*>(c.mid),
                                static_cast<DisplayObject*>(c.leaf)}) {
        node->addEventListener(
            "ping",
            [&](Event& e) {
                seen.push_back({e.currentTarget(), e.phase()});
            },
            ListenerOptions{0, ListenerPhase::Capture});
        // Six registrations yield five entries: on leaf the capture listener is skipped, as leaf
        // is the target.
        node->addEventListener("ping", [&](Event& e) { seen.push_back({e.currentTarget(), e.phase()}); });
    }
    Event e("ping", true);
    c.leaf->dispatchEvent(e);
    using P = std::pair<EventDispatcher*, EventPhase>;
    EXPECT_EQ(seen, (std::vector<P>{{c.root.get(), EventPhase::Capturing},
                                    {c.mid, EventPhase::Capturing},
                                    {c.leaf, EventPhase::AtTarget},
                                    {c.mid, EventPhase::Bubbling},
                                    {c.root.get(), EventPhase::Bubbling}}));
}

TEST(EventDispatch, EnterFrameReachesEveryListenerOncePerFrameAndKeepsFramesComing) {
    platform::Loop loop(platform::ClockKind::Virtual);
    // Neither container is put on a stage, so frame events have to reach them without a tree to
    // travel through.
    Container inTree, offTree;
    int a = 0, b = 0;
    ListenerId id = inTree.addEventListener(Event::ENTER_FRAME, [&](Event&) { ++a; });
    offTree.addEventListener(Event::ENTER_FRAME, [&](Event&) { ++b; });
    loop.advance(500);
    // Counting starts after a first stretch, so how the frames begin does not matter; the next
    // 1000 on the virtual clock must bring exactly 60.
    int before = a;
    loop.advance(1000);
    EXPECT_EQ(a - before, 60);
    EXPECT_EQ(a, b);
    // Frames are kept coming by their listeners, so both must go, one by id and one by clearing
    // the node, before the loop can fall idle.
    inTree.removeEventListener(id);
    offTree.removeAllEventListeners();
    before = a;
    std::uint64_t frames = loop.frameCount();
    loop.advance(1000);
    EXPECT_LE(loop.frameCount(), frames + 1);  // idle again
    EXPECT_EQ(a, before);
}

namespace {

TEST(DispatchObserver, SeesEveryEventWithItsTargetBeforeAnyListener) {
    Chain chain;
    chain.listen(chain.root.get(), "root-capture", ListenerPhase::Capture);
    std::vector<std::string> seen;
    // Called once for an event, not once for each node it visits, and with the target already set.
    EventDispatcher::setDispatchObserver([&](Event& event) {
        seen.push_back(event.type() + "@" + event.targetObject()->name() + " before " +
                       std::to_string(chain.log.size()));
    });
    Event bubbling("ping", true);
    chain.leaf->dispatchEvent(bubbling);
    Event plain("ping", false);
    chain.mid->dispatchEvent(plain);
    // The observer is static and refers to locals of this test, so it has to be cleared before
    // they go out of scope.
    EventDispatcher::setDispatchObserver({});
    Event unseen("ping", false);
    chain.leaf->dispatchEvent(unseen);

    // The number is the log size at the time of the call: 0 shows that not even root's capture
    // listener had run, and 1 is what the first event left.
    EXPECT_EQ(seen, (std::vector<std::string>{"ping@leaf before 0", "ping@mid before 1"}));
    // root-capture heard all three events, including the one sent after the observer was cleared.
    EXPECT_EQ(chain.log.size(), 3u);
}

}  // namespace
