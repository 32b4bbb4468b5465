#pragma once
// A display object that shows text: plain or in the HTML subset of
// HtmlParser, single line sized to its text or in a box (wrapped when
// multi-line), optionally editable.
//
//   Content ...... setText / setHtmlText; text() is the plain text ("\n" for
//                  line breaks); htmlText() is generated from the styled runs.
//   Format ....... defaultTextFormat: the look of text set or typed later;
//                  setTextFormat: applied to the whole current text now.
//   Size ......... autoSize (default) and single line: the box is the text;
//                  autoSize and multiline: box width, text height; otherwise
//                  the box set with setBoxSize, text aligned inside, clipped.
//   Drawing ...... rasterised at the pixel scale it is drawn at (never a
//                  scaled bitmap of text) and cached until the text, its
//                  format, the box or that scale change.
//   Input ........ setEditable(true): focus by pointer (FocusEvent in/out),
//                  typing and IME composition (shown underlined in place until
//                  committed), caret and selection by pointer (press, drag,
//                  Shift+press) and keys (arrows, Home, End, Shift, Ctrl+A),
//                  Backspace and Delete, copy, cut and paste (never copy or
//                  cut from a masked field), masking with "•", maxChars
//                  (characters; 0: no limit). Edits by the user dispatch CHANGE.
//
// NOTE: loop thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/DisplayObject.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/PointerEvent.h"
#include "platform/display/TextEditingEvent.h"
#include "platform/display/TextInputEvent.h"
#include "platform/loop/Timer.h"
#include "platform/render/PixelBuffer.h"
#include "platform/text/StyledText.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"

namespace platform::text {

enum class VerticalAlign { Top, Middle };

class TextField : public display::DisplayObject {
public:
    // Bubbles after the user changed the text (typing, deleting, cut, paste, commit).
    static constexpr std::string_view CHANGE = "change";
    static constexpr const char* MASK_CHARACTER = "\u2022";
    static constexpr Millis CARET_BLINK_MS = 530;
    // Largest side of the rasterised text, in pixels; beyond it the text is cut.
    static constexpr int MAX_RASTER_SIDE = 8192;

    TextField();
    ~TextField() override;

    // ---- content
    const std::string& text() const { return plain_; }
    // Invalid UTF-8 is shown with replacement characters.
    void setText(std::string_view plain);
    std::string htmlText() const;
    void setHtmlText(std::string_view html);
    const StyledText& styledText() const { return content_; }
    std::size_t length() const { return length_; }  // in characters

    // ---- format
    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& format);
    // Sets the fields `format` sets on every run of the current text.
    void setTextFormat(const TextFormat& format);

    // ---- box
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    bool multiline() const { return multiline_; }
    void setMultiline(bool multiline);
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setBoxSize(double width, double height);
    VerticalAlign verticalAlign() const { return verticalAlign_; }
    void setVerticalAlign(VerticalAlign align);

    // Size of the laid-out text in local units (at the current pixel scale).
    double textWidth() const;
    double textHeight() const;
    int numLines() const;

    // ---- input
    bool editable() const { return editable_; }
    void setEditable(bool editable);
    bool selectable() const { return selectable_; }
    void setSelectable(bool selectable);
    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool masked);
    int maxChars() const { return maxChars_; }
    void setMaxChars(int maxChars);  // negative counts as 0

    std::size_t caretIndex() const { return caret_; }
    std::size_t selectionBeginIndex() const { return std::min(anchor_, caret_); }
    std::size_t selectionEndIndex() const { return std::max(anchor_, caret_); }
    // The caret ends at `end`; indices are clamped.
    void setSelection(std::size_t begin, std::size_t end);
    std::string selectedText() const;
    // Replaces the selection as typing would: maxChars and the single-line rule
    // (no line breaks) apply. Returns whether anything changed.
    bool replaceSelectedText(std::string_view utf8);
    // Replaces characters [begin, end) in the default format; no limits apply
    // (line ends are stored as setText stores them).
    void replaceText(std::size_t begin, std::size_t end, std::string_view utf8);
    const std::string& composition() const { return composition_; }
    bool focused() const { return focused_; }

    // Colours of the selection highlight and the caret (caret: unset = text colour).
    void setSelectionColor(render::Color color) { selectionColor_ = color; }
    void setCaretColor(std::optional<render::Color> color) { caretColor_ = color; }

    // How many times the text was laid out / rasterised (the caches' misses).
    std::uint64_t layoutCount() const { return layoutCount_; }
    std::uint64_t rasterCount() const { return rasterCount_; }
    // The current raster, when one was made (for tests and screenshots).
    const render::SharedPixels& raster() const { return raster_; }

    // ---- display object
    display::Rect contentBounds() const override;
    void render(render::RenderContext& context) override;

    // The layout at a pixel scale (cached for the last scale used).
    const TextLayout& layoutAt(double scale) const;
    // Caret rectangle in local units (where the caret is drawn).
    display::Rect caretRect() const;

protected:
    void onDestroy() override;

private:
    RunStyle baseStyle() const;
    void contentChanged();
    void displayChanged();
    StyledText displayText() const;
    std::size_t displayCaret() const;
    double measureScale() const;
    display::Point textOffset(const TextLayout& layout) const;
    display::Point boxSize() const;
    void ensureRaster(double scale);
    void scrollToCaret();
    void setCaret(std::size_t index, bool extend);
    void deleteRange(std::size_t begin, std::size_t end);
    std::string filterInput(std::string_view utf8) const;
    void userEdited();
    void startBlink();
    void stopBlink();

    void onFocusIn(display::FocusEvent& event);
    void onFocusOut(display::FocusEvent& event);
    void onKeyDown(display::KeyboardEvent& event);
    void onTextInput(display::TextInputEvent& event);
    void onTextEditing(display::TextEditingEvent& event);
    void onPointerDown(display::PointerEvent& event);
    void onStagePointerMove(display::PointerEvent& event);
    void onStagePointerUp(display::PointerEvent& event);
    void endDrag();
    std::size_t indexAtLocal(display::Point local) const;

    // Content: styled runs, their plain text and length in characters.
    StyledText content_;
    std::string plain_;
    std::size_t length_ = 0;
    TextFormat defaultFormat_;

    bool autoSize_ = true;
    bool multiline_ = false;
    double boxWidth_ = 100;
    double boxHeight_ = 100;
    VerticalAlign verticalAlign_ = VerticalAlign::Top;

    bool editable_ = false;
    bool selectable_ = false;
    bool password_ = false;
    int maxChars_ = 0;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    std::string composition_;
    std::size_t compositionCursor_ = 0;  // characters into the composition
    bool focused_ = false;
    bool caretVisible_ = false;
    bool dragging_ = false;
    Timer blinkTimer_;
    display::Point scroll_;  // local units the text is moved left and up in its box
    render::Color selectionColor_{0x3D, 0x8B, 0xFF, 0x90};
    std::optional<render::Color> caretColor_;

    // Caches, keyed by the display version and the pixel scale.
    std::uint64_t version_ = 1;
    // Two layouts: the one measured at the stage's scale and the one drawn at
    // the renderer's, which differ inside cached or scaled subtrees.
    struct CachedLayout {
        std::optional<TextLayout> layout;
        double scale = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUse = 0;
    };
    mutable CachedLayout layouts_[2];
    mutable std::uint64_t layoutUses_ = 0;
    mutable std::uint64_t layoutCount_ = 0;
    render::SharedPixels raster_;
    double rasterScale_ = 0;
    std::uint64_t rasterVersion_ = 0;
    std::uint64_t rasterCount_ = 0;
    bool rasterClipTraced_ = false;
};

}  // namespace platform::text
