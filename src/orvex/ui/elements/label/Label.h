#pragma once
// The element that shows text (tag "Label"): one line sized to its text, or a
// wrapped block in the element's box (multiline="true"), plain or in simple
// HTML, anchored at the element's position:
//
//   align   left: x is the text's left edge; center: its middle; right: its right edge
//   valign  top: y is the text's top edge; middle: its middle; bottom: its bottom edge
//
// A single-line label ignores the template's width and height (it is always as
// big as its text). The label takes no pointer input.
//
//   font size color .... the format ("Microsoft YaHei Light", "26", "0xffffff");
//                        size and color also change live through setProperty
//   text / html ........ the initial text (html through setHtml, in the label's
//                        font wrapper)

#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/ui/elements/label/TextFieldElement.h"
#include "platform/text/TextAlign.h"

namespace orvex::ui::elements::label {

class Label : public TextFieldElement {
public:
    static constexpr std::string_view TYPE = "Label";

    using Align = platform::text::TextAlign;
    enum class VAlign { Top, Middle, Bottom };

    Label();

    // setText (TextFieldElement) shows plain text and re-anchors; false (nothing
    // changes) for a missing text or before the label is on the display tree.
    std::string getText() const;
    // Shows HTML inside the label's font wrapper; false before the label is on the
    // display tree.
    bool setHtml(const std::string& html);
    std::string getHtml() const;
    // The wrapper setHtml puts around `html`:
    //   <font color="#rrggbb" size="S" face="F">html</font>
    std::string wrapHtml(const std::string& html) const;

    // A colour other than the label's becomes the format's and recolours the text now.
    void setColor(std::uint32_t color);
    std::uint32_t getColor() const { return format().color.value_or(0); }

    Align align() const { return align_; }
    VAlign valign() const { return valign_; }
    bool multiline() const { return multiline_; }

    // Where a text of that size stands against the anchor (truncated toward zero).
    static double offsetOf(Align align, double width);
    static double offsetOf(VAlign valign, double height);

protected:
    // A multi-line label's box is the element's size; a single line sizes itself.
    bool boxFollowsElement() const override { return multiline_; }
    void fieldResized() override { anchor(); }

private:
    void createField(events::OVEvent& event);
    void formatTemplate(events::OVEvent& event);
    void childrenCreated(events::OVEvent& event);
    void applyAlign(const std::string& value);
    void applyVAlign(const std::string& value);
    void applyMultiline(const std::string& value);
    void applyText(const std::string& value);
    void applyHtml(const std::string& value);
    void anchor();

    Align align_ = Align::Left;
    VAlign valign_ = VAlign::Top;
    bool multiline_ = false;
};

}  // namespace orvex::ui::elements::label
