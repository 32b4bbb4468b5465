#pragma once
// The button that ends the challenge (templates "theater.challenge.Close" and
// "theater.challenge.Exit"). Its click sends "btn5" with "close_question", then
// "exer2" (the challenge fades out) and "thtr21" (the topic's first video plays),
// both bubbling, and fades out; faded out, it removes itself.
// Created transparent; fades in.

#include <string_view>

#include "common/fadingElement/FadingElement.h"
#include "orvex/events/OVEvent.h"

namespace pages::theater::challenge {

class Close final : public common::fadingElement::FadingElement {
public:
    static constexpr std::string_view BUTTON = "close_question";

    Close();

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void fadedOut(orvex::events::OVEvent& event);
};

}  // namespace pages::theater::challenge
