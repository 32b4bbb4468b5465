#pragma once
// The page turner: the level of the application root that creates pages, keeps
// the history of where to go back to, slides pages in and out, and opens the
// error page when a server call fails.
//
//   "pag1" (name) ......... the first page: made and current at once, then "pag7"
//                           from it; no slide, no history
//   "pag2" (name, dir) .... nothing if the current page is of that template; else
//                           history (current template, 1 if dir is -1 else -1), then
//                           a turn in direction dir
//   "pag3" ................ the top history entry taken off; a turn to it, unless the
//                           current page is of that template already
//   "pag4" ................ accepted, nothing happens
//   "nterr1" (text, path) . unless the error page is current: a turn to "error.Page"
//                           in direction 1 without history (made at once when there
//                           is no page yet), then its load (text, path)
//   turn .................. the new page is made below everything else in the
//                           document and becomes current at once; it slides in and
//                           the former page slides out and is removed, side by side
//
// Pages are made fresh each time: they keep no state across navigation.

#include <string>
#include <vector>

#include "app/History.h"
#include "app/PromptPopper.h"
#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/WeakRef.h"

namespace orvex::factory {
class Factory;
}

namespace app {

class PageTurner : public PromptPopper {
public:
    using Element = orvex::ui::elements::element::Element;

    PageTurner();

    // Null before the first page.
    Element* currentPage() const { return current_.get(); }
    // The last entry is on top.
    const std::vector<History>& history() const { return history_; }

private:
    void networkError(orvex::events::OVEvent& event);
    void createPage(orvex::events::OVEvent& event);
    void goToPage(orvex::events::OVEvent& event);
    void goBackToPage(orvex::events::OVEvent& event);
    void goHome(orvex::events::OVEvent& event);

    // Makes the page at the bottom of the document; null (traced) without such a template.
    Element* makePage(const std::string& name);
    void turn(int direction, const std::string& name);
    bool currentIs(const std::string& name) const;
    std::string currentTemplate() const;
    bool hasTemplate(const std::string& name) const;

    platform::WeakRef<Element> current_;
    std::vector<History> history_;
    orvex::factory::Factory* factory_;
};

}  // namespace app
