#pragma once
// The captions on the video (template "theater.movie.Captions", the player's child
// "captionText"; the dashboard's pin is "captions"): the lines of the cues showing, centred above the
// dashboard in white on a translucent dark box. They wrap within 80 % of the video's width (the label's line
// breaking, CJK included) and stand at most MOST_LINES high, growing upwards from
// BOTTOM_CLEARANCE units above the bottom edge, so the progress bar stays clear whether
// the dashboard shows or not. Takes no pointer input.
//
//   show(lines) ... the lines to show (none: hidden); the same lines at the same width
//                   change nothing, so it may be called every frame

#include <string>
#include <string_view>
#include <vector>

#include "orvex/ui/elements/element/Element.h"

namespace orvex::ui::elements::label {
class Label;
}

namespace pages::theater::movie {

class Captions : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view TEMPLATE = "theater.movie.Captions";
    static constexpr std::string_view NAME = "captionText";
    static constexpr int MOST_LINES = 3;
    static constexpr double BOTTOM_CLEARANCE = 104;
    static constexpr double PADDING_X = 16;
    static constexpr double PADDING_Y = 6;

    Captions();

    void show(const std::vector<std::string>& lines);
    const std::vector<std::string>& lines() const { return lines_; }
    // The text shown, lines joined by "\n" ("" while hidden).
    std::string shownText() const;
    orvex::ui::elements::label::Label* label() const;
    Element* box() const;

private:
    void layOut();
    bool setLines(const std::vector<std::string>& lines);

    std::vector<std::string> lines_;
    std::vector<std::string> shown_;  // lines_ cut to what fits MOST_LINES
    double laidOutWidth_ = -1;
};

}  // namespace pages::theater::movie
