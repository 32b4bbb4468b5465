/*
 * Turns page events heard on the document root into page changes. A request to show a page finds a
 * template by name, makes a new element from it at the bottom of the root and makes it current;
 * going to a page also records the way back, which going back uses up. The current page is held
 * weakly, so it is checked for null before use. A request whose template is unknown is traced and
 * leaves the current page as it was.
 */
#include "app/PageTurner.h"

#include <memory>

#include "app/turner/Turner.h"
#include "events/PageEventType.h"
#include "orvex/events/ErrorEvenType.h"
#include "orvex/factory/Factory.h"
#include "pages/error/Page.h"
#include "platform/system/Trace.h"

namespace app {

using events::PageEventType;

PageTurner::PageTurner() : factory_(&orvex::factory::Factory::instance()) {
    attachEvent(orvex::events::ErrorEvenType::NETWORK_ERROR, this, &PageTurner::networkError);
    attachEvent(PageEventType::CREATE_PAGE, this, &PageTurner::createPage);
    attachEvent(PageEventType::GO_TO_PAGE, this, &PageTurner::goToPage);
    attachEvent(PageEventType::GO_BACK_TO_PAGE, this, &PageTurner::goBackToPage);
    attachEvent(PageEventType::GO_HOME, this, &PageTurner::goHome);
}

std::string PageTurner::currentTemplate() const {
    const Element* page = current_.get();
    if (!page || !page->getTemplate())
        return {};
    return page->getTemplate()->name();
}

bool PageTurner::currentIs(const std::string& name) const {
    return current_.get() && currentTemplate() == name;
}

bool PageTurner::hasTemplate(const std::string& name) const {
    if (factory_->findTemplate(name))
        return true;
    platform::system::trace("Can't find template named \"" + name + "\"");
    return false;
}

PageTurner::Element* PageTurner::makePage(const std::string& name) {
    auto* source = factory_->findTemplate(name);
    if (!source) {
        platform::system::trace("Can't find template named \"" + name + "\"");
        return nullptr;
    }
    Element* page = source->createElement(this);
    // Index 0 keeps the page under the root's other children, such as the busy icon, so it cannot
    // cover them. The parent check is there because only a child of this container has an index
    // here.
    if (page && page->parent() == this)
        setChildIndex(page, 0);
    return page;
}

void PageTurner::createPage(orvex::events::OVEvent& event) {
    Element* page = makePage(event.dataA.toText());
    if (!page)
        return;
    current_ = page;
    page->sendEvent(PageEventType::TURN_PAGE_IN_COMPLETED, true);
}

void PageTurner::goToPage(orvex::events::OVEvent& event) {
    const std::string name = event.dataA.toText();
    const int direction = int(event.dataB.toInt());
    if (currentIs(name) || !hasTemplate(name))
        return;
    // The template was checked above, so a request for an unknown one leaves no history entry. The
    // stored direction is the reverse: -1 is stored as 1, and 1 or 0 as -1.
    if (current_.get())
        history_.push_back(History{direction == -1 ? 1 : -1, currentTemplate()});
    turn(direction, name);
}

void PageTurner::goBackToPage(orvex::events::OVEvent&) {
    if (history_.empty())
        return;
    const History entry = history_.back();
    history_.pop_back();
    // The entry is already taken off, so it is spent even when no turn follows.
    if (currentIs(entry.templateName))
        return;
    turn(entry.direction, entry.templateName);
}

void PageTurner::goHome(orvex::events::OVEvent&) {}

void PageTurner::networkError(orvex::events::OVEvent& event) {
    const std::string name(pages::error::Page::TEMPLATE);
    if (currentIs(name))
        return;
    const std::string text = event.dataA.toText();
    const std::string method = event.dataB.toText();
    if (current_.get()) {
        turn(1, name);
    } else if (Element* page = makePage(name)) {
        current_ = page;
    }
    // Without the error template the former page is still current here, and these checks keep load
    // from being called on it.
    if (auto* page = dynamic_cast<pages::error::Page*>(current_.get()); page && currentIs(name))
        page->load(text, method);
}

void PageTurner::turn(int direction, const std::string& name) {
    // The old page must be noted before current_ changes; with none, only the new page slides.
    platform::WeakRef<Element> former = current_;
    Element* page = makePage(name);
    if (!page)
        return;
    current_ = page;
    std::make_shared<turner::Turner>(page, this)->fadeIn(direction);
    if (Element* old = former.get())
        std::make_shared<turner::Turner>(old, this)->fadeOut(direction, true);
}

}  // namespace app
