#pragma once
// The one-line message bar at the bottom of the screen (templates
// "common.popup.NormalPopup" and "common.popup.StrikingPopup", root named "popup").
//
//   pop (text, striking) ... removes the document root's popup at once, if there is
//                            one, creates the chosen template on the document root
//                            and shows the text in its label "text"
//   life ................... alpha 0 and fade in once its children exist; fully in:
//                            2000 ms, then fade out; faded out: removed (destroyed)
//
// The texts the application shows by itself are TextLibrary's.

#include <string>
#include <string_view>

#include "common/fadingElement/FadingElement.h"
#include "orvex/events/OVEvent.h"
#include "platform/loop/Timer.h"

namespace common::popup {

class Popup : public fadingElement::FadingElement {
public:
    static constexpr std::string_view NAME = "popup";
    static constexpr std::string_view NORMAL_TEMPLATE = "common.popup.NormalPopup";
    static constexpr std::string_view STRIKING_TEMPLATE = "common.popup.StrikingPopup";
    static constexpr platform::Millis SHOWN_MS = 2000;

    // Null when there is no document root or the template can't be made.
    static Popup* pop(const std::string& text, bool striking = false);

    Popup();

    void load(const std::string& text);
    std::string text() const;

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void fadedIn(orvex::events::OVEvent& event);
    void fadedOut(orvex::events::OVEvent& event);
    void destroyed(orvex::events::OVEvent& event);

    platform::Timer timer_;
};

}  // namespace common::popup
