/*
 * Shows subtitle text over a dark box and sizes both from the measured text. A call to show goes
 * on to layOut only when the lines or the width changed; layOut fills the label through setLines,
 * reads back its row count and size, drops trailing lines that don't fit, then places label and
 * box. The text has to be in the label before it is measured.
 */
#include "pages/theater/movie/Captions.h"

#include <algorithm>
#include <cmath>

#include "orvex/ui/elements/label/Label.h"
#include "platform/text/TextField.h"

namespace pages::theater::movie {

using orvex::ui::elements::label::Label;

namespace {

std::string escapedHtml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Rounds up, so the box never ends up narrower or lower than the text it holds.
std::string units(double value) {
    return std::to_string(static_cast<long>(std::ceil(value)));
}

}  // namespace

Captions::Captions() = default;

Label* Captions::label() const {
    return dynamic_cast<Label*>(findChild("lines"));
}

orvex::ui::elements::element::Element* Captions::box() const {
    return findChild("box");
}

std::string Captions::shownText() const {
    std::string text;
    for (const auto& line : shown_) text += (text.empty() ? "" : "\n") + line;
    return text;
}

void Captions::show(const std::vector<std::string>& lines) {
    // The width counts too, because a new width wraps the same lines differently.
    if (lines == lines_ && width() == laidOutWidth_)
        return;
    lines_ = lines;
    laidOutWidth_ = width();
    layOut();
}

bool Captions::setLines(const std::vector<std::string>& lines) {
    std::string html = "<p align=\"center\">";
    // Each line is escaped before joining, so a "<" in a cue shows as text while the breaks stay
    // markup.
    for (std::size_t i = 0; i < lines.size(); ++i) html += (i ? "<br>" : "") + escapedHtml(lines[i]);
    shown_ = lines;
    return label() && label()->setHtml(html + "</p>");
}

void Captions::layOut() {
    Label* text = label();
    Element* back = box();
    // A failed setLines has already filled shown_, hence the clear below.
    if (lines_.empty() || !text || !back || !setLines(lines_)) {
        shown_.clear();
        setVisible(false);
        return;
    }
    // Several cues at once may not fit: the earliest lines stay.
    std::vector<std::string> fitting = lines_;
    // Rows are counted after wrapping: three lines of two rows each give 6, then 4, then 2,
    // leaving one line. The last line is never dropped.
    while (text->field()->numLines() > MOST_LINES && fitting.size() > 1) {
        fitting.pop_back();
        setLines(fitting);
    }
    const auto* field = text->field();
    const double lineHeight = field->textHeight() / std::max(1, field->numLines());
    const double height = std::min(field->textHeight(), lineHeight * MOST_LINES);
    const double width = field->textWidth();
    // The label is as tall as MOST_LINES lines: a longer single line is cut there.
    text->setProperty("height", units(lineHeight * MOST_LINES));
    // With a height of 40 the label starts 150 above the bottom and the box 156; the box is 52
    // high, so it ends at 104.
    text->setProperty("y", "100%-" + units(BOTTOM_CLEARANCE + PADDING_Y + height));
    back->setProperty("x", "50%-" + units(width / 2 + PADDING_X));
    back->setProperty("y", "100%-" + units(BOTTOM_CLEARANCE + 2 * PADDING_Y + height));
    back->setProperty("width", units(width + 2 * PADDING_X));
    back->setProperty("height", units(height + 2 * PADDING_Y));
    setVisible(true);
}

}  // namespace pages::theater::movie
