#pragma once
// The button to the next question (template "theater.challenge.Next"). Its click sends
// "btn5" with "next_question" (every button of that name stops reacting), then
// "exsin6" (bubbling: the challenge shows the next question), and fades out; faded
// out, it removes itself.
// Created transparent; fades in.

#include <string_view>

#include "common/fadingElement/FadingElement.h"
#include "orvex/events/OVEvent.h"

namespace pages::theater::challenge {

class Next final : public common::fadingElement::FadingElement {
public:
    static constexpr std::string_view BUTTON = "next_question";

    Next();

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void fadedOut(orvex::events::OVEvent& event);
};

}  // namespace pages::theater::challenge
