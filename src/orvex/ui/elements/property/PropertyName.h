/*
 * Gathers the attribute names as compile-time constants, shared by the elements that register
 * handlers and by Property::indexOf, which ranks them. A name added here without a rank there gets
 * 100 and is applied after the ranked ones.
 */
#pragma once
// Every attribute name of the template language.

#include <string_view>

namespace orvex::ui::elements::property {

// Holds constants alone; the views point at string literals, so they stay valid for the whole run
// and can be passed around freely.
class PropertyName {
public:
    // Common to every element.
    static constexpr std::string_view NAME = "name";
    static constexpr std::string_view BITMAP = "bitmap";
    static constexpr std::string_view QUIET = "quiet";
    static constexpr std::string_view MASK = "mask";
    static constexpr std::string_view VISIBLE = "visible";
    // Ranked 2, ahead of width and height at 3; a text such as "50%-20" is measured against the
    // parent's width.
    static constexpr std::string_view X = "x";
    static constexpr std::string_view Y = "y";
    static constexpr std::string_view WIDTH = "width";
    static constexpr std::string_view HEIGHT = "height";
    static constexpr std::string_view CLIPPING = "clipping";
    static constexpr std::string_view MOUSE = "mouse";
    static constexpr std::string_view EFFECTS = "effects";
    static constexpr std::string_view EXTEND = "extend";
    // Document and layouts.
    static constexpr std::string_view STAGE = "stage";
    static constexpr std::string_view DIRECTION = "direction";
    // Controls.
    static constexpr std::string_view CONTENT = "content";
    // Ranked 6, after content at 5, so the states exist before one is picked.
    static constexpr std::string_view GOTO = "goto";
    static constexpr std::string_view SMOOTH = "smooth";
    static constexpr std::string_view SCALE = "scale";
    static constexpr std::string_view SIZE = "size";
    static constexpr std::string_view COLOR = "color";
    static constexpr std::string_view FONT = "font";
    static constexpr std::string_view ALIGN = "align";
    static constexpr std::string_view VALIGN = "valign";
    // Ranked after font, color and align, so the text arrives once its format has been read.
    static constexpr std::string_view TEXT = "text";
    static constexpr std::string_view HTML = "html";
    static constexpr std::string_view MULTILINE = "multiline";
    static constexpr std::string_view PASSWORD = "password";
    // Read as a number by the text input; zero, negative and unreadable texts are stored there as
    // 0.
    static constexpr std::string_view LENGTH = "length";
    // Pins and radios react to "true" alone; other texts change nothing.
    static constexpr std::string_view DISABLED = "disabled";
    // Has no rank of its own, so it is applied after selected; a radio needs it when events
    // arrive, not while showing its look.
    static constexpr std::string_view GROUP = "group";
    static constexpr std::string_view SELECTED = "selected";
    static constexpr std::string_view SPAN = "span";
    static constexpr std::string_view PATH = "path";
    static constexpr std::string_view ID = "id";
    static constexpr std::string_view PICTURE = "picture";
    // Named, but handled by no element.
    static constexpr std::string_view EDITABLE = "editable";
    static constexpr std::string_view AUTO = "auto";
    static constexpr std::string_view DEFAULT = "default";
};

}  // namespace orvex::ui::elements::property
