/*
 * Checks where an event goes after sendEvent and which handlers hear it. A handler can be attached
 * to the element itself, to a descendant by name, to the parent or to the stage. A bubbling event
 * visits the sender, then its ancestors and last the stage; a non-bubbling one stays with the
 * sender. Page attaches its handlers while it is constructed and notes what it hears in heard, and
 * tests compare that list to check both the order and the absence of calls.
 */
#include <gtest/gtest.h>

#include "orvex/events/ButtonEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/ui/OrvexTestbed.h"

namespace orvex::events {
namespace {

using test::Testbed;
using ui::elements::element::Element;

// Attaches in its constructor, as pages do: to a child by name and to the stage.
class Page : public Element {
public:
    // The children do not exist yet, so login cannot be resolved here and is looked up once they
    // have been created. nobody matches no child and is dropped without a trace message.
    Page() {
        attachEvent(ButtonEventType::CLICK, this, &Page::onLogin, "login");
        attachEvent(ButtonEventType::CLICK, this, &Page::onMissing, "nobody");
        attachEvent(ButtonEventType::CLICK, this, &Page::onStage, EventTarget::STAGE);
        attachEvent(ButtonEventType::CLICK, this, &Page::onParent, EventTarget::PARENT);
        // Runs once the children exist; if the names were resolved later than this event, the flag
        // would stay false.
        onAfterCreateChildren([this](OVEvent&) {
            // Handlers attached by name in the constructor are in place by now.
            loginAttachedAtElm6 =
                isEventAttached(ButtonEventType::CLICK, this, &Page::onLogin, findChildDeeply("login"));
        });
    }
    // The prefix tells which attachment fired, and the rest is the payload sent as dataA.
    void onLogin(OVEvent& e) { heard.push_back("login:" + e.dataA.toText()); }
    void onMissing(OVEvent&) { heard.push_back("missing"); }
    void onStage(OVEvent& e) { heard.push_back("stage:" + e.dataA.toText()); }
    void onParent(OVEvent& e) { heard.push_back("parent:" + e.dataA.toText()); }
    void onAny(OVEvent& e) { heard.push_back("any:" + e.dataA.toText()); }

    std::vector<std::string> heard;
    bool loginAttachedAtElm6 = false;
};

class Routing : public ::testing::Test {
protected:
    void SetUp() override {
        // The class must be registered before the XML is built, because extend refers to it by
        // this name.
        factory::ClassRegistry::instance().add<Page>("test.RoutingPage");
        bed.add("Root.xml", R"(
            <Element name="root" x="0" y="0" width="" height="">
                <Element name="page" extend="test.RoutingPage" x="0" y="0" width="" height="">
                    <Element name="form" x="0" y="0" width="" height="">
                        <Element name="login" x="0" y="0" width="" height=""/>
                    </Element>
                </Element>
                <Element name="popup" x="0" y="0" width="" height="">
                    <Element name="ok" x="0" y="0" width="" height=""/>
                </Element>
            </Element>)");
        root = bed.make("Root");
        ASSERT_NE(root, nullptr);
        page = dynamic_cast<Page*>(root->findChild("page"));
        ASSERT_NE(page, nullptr);
    }
    Testbed bed;
    Element* root = nullptr;
    Page* page = nullptr;
};

TEST_F(Routing, DeferredNameTargetsResolveWhenChildrenExistAndMissingNamesAreSilent) {
    EXPECT_TRUE(page->loginAttachedAtElm6);
    page->findChild("form/login")->sendEvent(ButtonEventType::CLICK, true, "login");
    // The login button's own listeners, then each ancestor: the page's "*"-less
    // handlers are on the button itself, on the stage and on the page's parent.
    EXPECT_EQ(page->heard, (std::vector<std::string>{"login:login", "parent:login", "stage:login"}));
    EXPECT_TRUE(bed.traces.empty());
}

TEST_F(Routing, TheStageHearsBubblingEventsOfOtherSubtreesButNotNonBubblingOnes) {
    // popup/ok lies outside the page. The bubbling event passes popup, then root, which is the
    // page's parent, then the stage; onLogin hangs on another button and stays silent.
    root->findChild("popup/ok")->sendEvent(ButtonEventType::CLICK, true, "ok");
    root->findChild("popup/ok")->sendEvent(ButtonEventType::CLICK, false, "quiet");
    EXPECT_EQ(page->heard, (std::vector<std::string>{"parent:ok", "stage:ok"}));
}

TEST_F(Routing, NamesAfterTheChildrenExistResolveAtOnceAndLaterDescendantsAreNotPickedUp) {
    page->attachEvent("probe", page, &Page::onAny, "form");
    EXPECT_TRUE(page->isEventAttached("probe", page, &Page::onAny, page->findChild("form")));
    bed.add("Late.xml", R"(<Element name="late" x="0" y="0" width="" height=""/>)");
    page->attachEvent("probe", page, &Page::onAny, "late");  // nobody has that name yet
    // The name was looked up when attaching, without a match, so creating late inside the page
    // afterwards does not connect it.
    Element* late = bed.make("Late", page);
    late->sendEvent("probe", false, "late");
    page->findChild("form")->sendEvent("probe", false, "form");
    EXPECT_EQ(page->heard, (std::vector<std::string>{"any:form"}));
}

TEST_F(Routing, StoppingPropagationLetsTheNodesOtherHandlersRunButNoFurtherNode) {
    std::vector<std::string> order;
    page->attachEvent("pag2", EventCallback([&](OVEvent& e) {
                          order.push_back("page first");
                          // Stopping takes effect between nodes: page second still runs, while
                          // root and the stage are skipped.
                          e.stopPropagation();
                      }));
    page->attachEvent("pag2", EventCallback([&](OVEvent&) { order.push_back("page second"); }));
    root->attachEvent("pag2", EventCallback([&](OVEvent&) { order.push_back("root"); }));
    root->attachEvent("pag2", EventCallback([&](OVEvent&) { order.push_back("stage"); }), EventTarget::STAGE);
    page->findChild("form")->sendEvent("pag2", true);
    EXPECT_EQ(order, (std::vector<std::string>{"page first", "page second"}));
}

TEST_F(Routing, TheSameCallbackOnTheSameNodeIsDeliveredOnce) {
    page->attachEvent("twice", page, &Page::onAny);
    page->attachEvent("twice", page, &Page::onAny);
    // One EventCallback object is attached twice; the repeat is recognised as the same callback,
    // just as the same object and method are above.
    EventCallback lambda([&](OVEvent& e) { page->heard.push_back("lambda:" + e.dataA.toText()); });
    page->attachEvent("twice", lambda);
    page->attachEvent("twice", lambda);
    page->sendEvent("twice", false, 1);
    EXPECT_EQ(page->heard, (std::vector<std::string>{"any:1", "lambda:1"}));
}

TEST_F(Routing, DetachTakesTheResolvedNodeAndDefaultsToTheElementItself) {
    page->attachEvent("bye", page, &Page::onAny);
    page->attachEvent("bye", page, &Page::onStage, EventTarget::STAGE);
    // Takes the stage node itself, whereas attachEvent was given the STAGE target.
    page->detachEvent("bye", page, &Page::onStage, page->stageReference());
    page->detachEvent("bye", page, &Page::onAny);
    EXPECT_FALSE(page->isEventAttached("bye", page, &Page::onAny));
    EXPECT_FALSE(page->isEventAttached("bye", page, &Page::onStage, page->stageReference()));
    // A bubbling event would reach both the page and the stage, so an empty heard proves both
    // removals.
    page->sendEvent("bye", true, "x");
    EXPECT_TRUE(page->heard.empty());
}

TEST_F(Routing, AnInvalidTargetIsTracedAndAttachesNothing) {
    page->attachEvent("bad", page, &Page::onAny, nullptr);
    // Neither null nor the number 12 names a target. The attachment must not fall back to the page
    // itself, which the sendEvent on the page would reveal.
    page->attachEvent("bad", page, &Page::onAny, core::Value(12));
    page->sendEvent("bad");
    EXPECT_TRUE(page->heard.empty());
    EXPECT_EQ(bed.traces, (std::vector<std::string>{"Can't find event target \"null\".",
                                                    "Can't find event target \"12\"."}));
}

TEST_F(Routing, HandlersMayReadPayloadsAndTheOrigin) {
    platform::display::DisplayObject* origin = nullptr;
    core::Value c;
    // Attached to root while popup/ok sends, so origin must give the sender and not the node whose
    // handler runs.
    root->attachEvent("payload", EventCallback([&](OVEvent& e) {
                          origin = e.origin();
                          c = e.dataC;
                      }));
    Element* ok = root->findChild("popup/ok");
    // The third value after the bubbling flag arrives as dataC; the first two are left empty.
    ok->sendEvent("payload", true, {}, {}, 2.5);
    EXPECT_EQ(origin, ok);
    EXPECT_DOUBLE_EQ(c.toNumber(), 2.5);
}

TEST(DetachedRouting, BubblingStopsAtTheTopmostDetachedAncestorAndStageTargetsAttachNothing) {
    Testbed bed;
    factory::ClassRegistry::instance().add<Page>("test.RoutingPage");
    bed.add("Loose.xml", R"(
        <Element name="top" x="0" y="0" width="" height="">
            <Element name="page" extend="test.RoutingPage" x="0" y="0" width="" height="">
                <Element name="login" x="0" y="0" width="" height=""/>
            </Element>
        </Element>)");
    platform::display::Container detached;
    // Built in a container that is not on a stage. The page's STAGE attachment thus finds no node,
    // while its parent is top, so heard ends with parent:login and has no stage entry.
    Element* top = bed.make("Loose", &detached);
    ASSERT_NE(top, nullptr);
    std::vector<std::string> reached;
    top->attachEvent(ButtonEventType::CLICK, EventCallback([&](OVEvent&) { reached.push_back("top"); }));
    auto* page = dynamic_cast<Page*>(top->findChild("page"));
    page->findChild("login")->sendEvent(ButtonEventType::CLICK, true, "login");
    EXPECT_EQ(reached, (std::vector<std::string>{"top"}));
    EXPECT_EQ(page->heard, (std::vector<std::string>{"login:login", "parent:login"}));
}

}  // namespace
}  // namespace orvex::events
