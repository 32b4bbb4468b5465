/*
 * Checks what happens when elements leave the display tree: the order of their destroy handlers,
 * the end of their listeners and the moment weak references become empty. The cards write to the
 * journal and the Recorder elements to their own log. Both are static and outlive a test, so the
 * fixture clears the journal before it builds the page and the Recorder log afterwards, which
 * leaves only entries made by the test itself.
 */
#include <gtest/gtest.h>

#include "orvex/events/EventTarget.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/ui/OrvexTestbed.h"

namespace orvex::ui {
namespace {

using elements::element::Element;
using events::EventCallback;
using events::OVEvent;
using test::Testbed;

std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

// Two levels each with a destroy handler; the handlers check that the element's
// properties and listeners are still usable.
class BaseCard : public Element {
public:
    BaseCard() {
        // Attached before the derived class's handler, because the base constructor runs first,
        // yet it runs after that one. The id it reads shows that properties survive until the last
        // handler; "none" would mean the value was already gone.
        onDestroy([this](OVEvent&) {
            journal().push_back(name() + " base destroy, id=" + getProperty("id").value_or("none"));
        });
        signProperty("id", [](const std::string&) {});
        // The same method listens in three places, so one event can be heard more than once. A
        // ping sent by the page reaches the card twice, through the page and through the stage.
        attachEvent("ping", this, &BaseCard::onPing, events::EventTarget::STAGE);
        attachEvent("ping", this, &BaseCard::onPing, events::EventTarget::PARENT);
        attachEvent("ping", this, &BaseCard::onPing);
    }
    void onPing(OVEvent& e) { journal().push_back(name() + " heard " + e.dataA.toText()); }
};

class DerivedCard : public BaseCard {
public:
    DerivedCard() {
        // The ping is sent before this handler's own entry, so what the card hears stands ahead of
        // "derived destroy" in the journal.
        onDestroy([this](OVEvent&) {
            // Listeners still work while destroy handlers run.
            sendEvent("ping", true, "from destroy");
            journal().push_back(name() + " derived destroy");
        });
    }
};

class Destruction : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        factory::ClassRegistry::instance().add<DerivedCard>("test.DerivedCard");
        bed.add("Page.xml", R"(
            <Element name="page" extend="test.Recorder" x="0" y="0" width="" height="">
                <Element name="card" extend="test.DerivedCard" id="7" x="0" y="0" width="" height="">
                    <Element name="inner" extend="test.Recorder" x="0" y="0" width="" height=""/>
                </Element>
                <Element name="after" extend="test.Recorder" x="0" y="0" width="" height=""/>
            </Element>)");
        page = bed.make("Page");
        ASSERT_NE(page, nullptr);
        // Building the page has already logged its creation events; dropping them lets the tests
        // compare the log with destroy entries alone.
        test::Recorder::log().clear();
    }
    Testbed bed;
    Element* page = nullptr;
};

TEST_F(Destruction, AnElementGoesBeforeItsDescendantsEachSubtreeBeforeTheNextSiblingOnce) {
    page->removeFromStage();
    // The card is no Recorder and so is missing here. "inner" comes before "after" because the
    // card's subtree is finished before the next sibling starts.
    EXPECT_EQ(test::Recorder::log(), (std::vector<std::string>{"page elm9", "inner elm9", "after elm9"}));
    // The card's destroy handlers run most derived first, with its listeners (on
    // itself and the stage; the page, destroyed before, has dropped all of its own).
    EXPECT_EQ(journal(), (std::vector<std::string>{"card heard from destroy", "card heard from destroy",
                                                   "card derived destroy", "card base destroy, id=7"}));
    EXPECT_EQ(page->parent(), nullptr);
    EXPECT_EQ(page->stageReference(), nullptr);
    // Nothing runs a second time, e.g. when the stage goes.
    platform::display::DisplayObject::releaseDestroyed();
    // The page has already left the stage, so clearing it must add nothing to the three entries.
    bed.stage.removeChildren();
    EXPECT_EQ(test::Recorder::log().size(), 3u);
}

TEST_F(Destruction, NoHandlerAnElementAttachedRunsAfterItsDestruction) {
    Element* card = page->findChild("card");
    Element* inner = card->findChild("inner");
    // Fetched now because it has to send a ping once the card is gone.
    Element* after = page->findChild("after");
    page->sendEvent("ping", true, "before");
    EXPECT_EQ(journal(), (std::vector<std::string>{"card heard before", "card heard before"}));

    // A card removed on its own: its handlers on the page and the stage go too.
    platform::WeakRef<Element> innerRef(inner);
    card->removeFromStage();
    EXPECT_FALSE(innerRef) << "the subtree went with it";
    journal().clear();
    // These pings reach the page and the stage, the two places outside itself where the card had
    // listeners.
    page->sendEvent("ping", true, "later");
    after->sendEvent("ping", true, "later");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // journal.
    EXPECT_TRUE(journal().empty()) << journal().front();
}

TEST_F(Destruction, ElementsThatNeverJoinedTheDisplayTreeAreNeverDestroyed) {
    // This container is on no stage, so the second copy of the page built in it never joins the
    // display tree, and deleting it must run no destroy handler.
    auto detached = std::make_unique<platform::display::Container>();
    Element* loose = bed.make("Page", detached.get());
    ASSERT_NE(loose, nullptr);
    test::Recorder::log().clear();
    journal().clear();
    detached.reset();
    EXPECT_TRUE(test::Recorder::log().empty());
    EXPECT_TRUE(journal().empty());
}

TEST_F(Destruction, AHandlerMayRemoveItsOwnElement) {
    Element* card = page->findChild("card");
    // The element is removed while its own event is still being delivered, so dispatch has to cope
    // with its target going away under it.
    card->attachEvent("close", EventCallback([card](OVEvent&) { card->removeFromStage(); }));
    platform::WeakRef<Element> ref(card);
    card->sendEvent("close");
    // The reference is already empty when sendEvent returns, before releaseDestroyed is called.
    EXPECT_FALSE(ref);
    EXPECT_EQ(page->findChild("card"), nullptr);
    platform::display::DisplayObject::releaseDestroyed();
    EXPECT_EQ(journal().back(), "card base destroy, id=7");
}

}  // namespace
}  // namespace orvex::ui
