#pragma once
// The chapter panel (template "theater.chapter.Chapter"): the theater's table of
// contents, lying left of the window with only its grip showing.
//
//   "pin1" / "pin2" of "grip" ... open / close
//   "exer1", "thtr1" ............ close (from its challenge and section rows, bubbling)
//   "plyt3" on itself ........... close (a tap on the bare background)
//   "plyt1" on the page ......... fade out or in, unless the panel sent it itself
//   "plyt2" on the page ......... fade out
//   "pag8" on the page .......... the page turns out: the panel removes itself
//
// Opening and closing send "plyt1" (bubbling) when a motion starts, so the path bar and
// the boards hide while the panel is open; the grip shows the panel's state.

#include <string_view>

#include "pages/theater/chapter/Slider.h"

namespace pages::theater::chapter {

class Chapter : public Slider {
public:
    static constexpr std::string_view TEMPLATE = "theater.chapter.Chapter";
    static constexpr std::string_view GRIP = "grip";

    Chapter();

    void open();
    void close();

private:
    void gripSelected(orvex::events::OVEvent& event);
    void gripUnselected(orvex::events::OVEvent& event);
    void closeRequested(orvex::events::OVEvent& event);
    void toggleRequested(orvex::events::OVEvent& event);
    void fadeOutRequested(orvex::events::OVEvent& event);
    void pageTurningOut(orvex::events::OVEvent& event);
    void setGrip(bool selected);
};

}  // namespace pages::theater::chapter
