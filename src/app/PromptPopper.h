#pragma once
// The busy prompt: the level of the application root that shows the busy icon
// and blocks all pointer input while server calls are outstanding.
//
//   "dat1" .... a call starts: unless the icon is shown, a new "common.loading.Loading"
//               on top of the document, fadeIn, and no pointer input anywhere in
//               the document
//   "dat2" .... an answer arrived: released only when no call is in flight any more
//   "nterr1" .. a call failed: released at once, whatever is in flight
//   release ... the icon's fadeOut (it fades and removes itself) and input again
//
// It hears these on the root itself, so from every element of the document.

#include <string_view>

#include "common/loading/Loading.h"
#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/document/Document.h"
#include "platform/WeakRef.h"

namespace app {

class PromptPopper : public orvex::ui::elements::document::Document {
public:
    PromptPopper();

    // The icon of the current lock; null when none is shown.
    common::loading::Loading* busyIcon() const { return icon_.get(); }
    bool inputBlocked() const { return blocked_; }

private:
    void dataLocked(orvex::events::OVEvent& event);
    void dataUnlocked(orvex::events::OVEvent& event);
    void networkFailed(orvex::events::OVEvent& event);
    void release();
    void blockInput(bool blocked);

    platform::WeakRef<common::loading::Loading> icon_;
    bool blocked_ = false;
};

}  // namespace app
