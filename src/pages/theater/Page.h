#pragma once
// The theater (template theater.Page): one course studied, its video beneath everything,
// over it the path bar, the volume board, the dashboard and the chapter panel, and on
// top, when they are due, the worked-example page and the after-class challenge.
//
//   "exma1" (an example is due) .... creates theater.example.Example on this page
//   "exer1" (dataA the topic ID) ... creates theater.challenge.Challenge on this page,
//                                    the topic ID as its data
//   a tap on the bare background ... "plyt3" on the chapter panel (it closes), then
//                                    "plyt1" on this page (the controls toggle)
//
// A tap: a press anywhere, then a release that hits no element (its target is the
// stage) within 10 x Factory::PIXEL() window pixels of the press on both axes. A
// release further away is a drag (or, beyond 100 x PIXEL, a gesture of the player).

#include "orvex/ui/elements/element/Element.h"
#include "pages/theater/SourceLoader.h"
#include "platform/WeakRef.h"
#include "platform/display/PointerEvent.h"

namespace pages::theater {

class Page final : public SourceLoader {
public:
    static constexpr const char* TEMPLATE = "theater.Page";
    static constexpr const char* CHAPTER = "chapter";
    static constexpr const char* EXAMPLE_TEMPLATE = "theater.example.Example";
    static constexpr const char* CHALLENGE_TEMPLATE = "theater.challenge.Challenge";
    // The tap tolerance, in units of Factory::PIXEL().
    static constexpr double TAP_TOLERANCE = 10;

    Page();

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void exampleDue(orvex::events::OVEvent& event);
    void challengeAsked(orvex::events::OVEvent& event);
    void pressed(platform::display::PointerEvent& event);
    void released(platform::display::PointerEvent& event);
    void dropReferences(orvex::events::OVEvent& event);

    platform::WeakRef<orvex::ui::elements::element::Element> chapter_;
    // Window pixels of the last press; none until one is seen, or after its release.
    bool pressSeen_ = false;
    double pressX_ = 0;
    double pressY_ = 0;
};

}  // namespace pages::theater
