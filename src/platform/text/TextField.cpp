/*
 * Holds styled text and shows, measures, scrolls and edits it. Key, text input, composition and
 * pointer events end in a caret move, an edit of content_ or a new composition_; an edit rebuilds
 * content_ through replaced() and then calls contentChanged(), which refreshes plain_ and length_.
 * What is drawn follows from version_: displayChanged() raises it, and the cached layouts and the
 * raster are made anew when they are next asked for with an older version or another scale. caret_
 * and anchor_ count characters, not bytes, and stay within length_. Layouts and the raster are in
 * device pixels, while the box, scroll_ and the bounds are in the field's own units, so values are
 * divided by the scale on the way out.
 */
#include "platform/text/TextField.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/display/Stage.h"
#include "platform/system/Trace.h"
#include "platform/text/Clipboard.h"
#include "platform/text/HtmlParser.h"
#include "platform/text/TextLayouter.h"
#include "platform/text/TextRasterizer.h"
#include "platform/text/Utf8.h"

namespace platform::text {

using display::Point;
using display::Rect;

namespace {

// Byte offset of character `index` in `utf8` (the end when past it).
std::size_t byteOffset(std::string_view utf8, std::size_t index) {
    // Walks from the start, decoding one character per step, so the cost grows with the index.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < utf8.size(); ++i) Utf8::next(utf8, pos);
    return pos;
}

// The text with characters [from, to) replaced by `insert` in `style`.
StyledText replaced(const StyledText& text, std::size_t from, std::size_t to, std::string_view insert,
                    const RunStyle& style) {
    // Each span gives its part before the range and its part after it, and the insertion goes in
    // between once. With spans "abc" and "def" and the range 2 to 4, the first gives "ab", then
    // the insertion, and the second gives "ef".
    StyledText out;
    std::size_t at = 0;  // characters before the current span
    bool inserted = false;
    for (const Span& span : text.spans) {
        const std::size_t count = Utf8::length(span.text);
        // The range clamped to this span: a span wholly outside it gets a equal to b and is copied
        // whole, one wholly inside gets 0 and count and vanishes.
        const std::size_t a = std::clamp(from, at, at + count) - at;
        const std::size_t b = std::clamp(to, at, at + count) - at;
        out.append(std::string_view(span.text).substr(0, byteOffset(span.text, a)), span.style);
        // At a boundary between two spans the insertion lands at the end of the earlier one, since
        // "from" may equal the end of the span.
        if (!inserted && from <= at + count) {
            out.append(insert, style);
            inserted = true;
        }
        out.append(std::string_view(span.text).substr(byteOffset(span.text, b)), span.style);
        at += count;
    }
    // Reached when there are no spans at all, or when "from" lies past the end; the insertion is
    // then appended.
    if (!inserted)
        out.append(insert, style);
    return out;
}

// What the content may hold: valid UTF-8 with "\n" for every line end, no CR
// (which no markup could give back) and no NUL.
std::string storedText(std::string_view plain) {
    const std::string text = Utf8::sanitize(plain);
    std::string normal;
    normal.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // A CR becomes a line break and swallows an LF right after it, so "a\r\nb\rc" is
            // stored as "a\nb\nc".
            normal.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] != '\0') {
            normal.push_back(text[i]);
        }
    }
    return normal;
}

std::string formatNumber(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string hexColor(std::uint32_t color) {
    static const char* digits = "0123456789abcdef";
    std::string out = "#";
    // Six digits from the highest four bits down, leading zeros kept: 0x00FF80 gives "#00ff80".
    for (int shift = 20; shift >= 0; shift -= 4) out.push_back(digits[(color >> shift) & 0xF]);
    return out;
}

render::Color opaque(std::uint32_t rgb) {
    return render::Color::rgb(rgb);
}

}  // namespace

// The field listens to itself. These handlers check that the event's target is this field before
// acting; the move and release listeners on the stage exist only during a drag.
TextField::TextField() {
    addEventListener(display::FocusEvent::FOCUS_IN, this, &TextField::onFocusIn);
    addEventListener(display::FocusEvent::FOCUS_OUT, this, &TextField::onFocusOut);
    addEventListener(display::KeyboardEvent::KEY_DOWN, this, &TextField::onKeyDown);
    addEventListener(display::TextInputEvent::TEXT_INPUT, this, &TextField::onTextInput);
    addEventListener(display::TextEditingEvent::TEXT_EDITING, this, &TextField::onTextEditing);
    addEventListener(display::PointerEvent::POINTER_DOWN, this, &TextField::onPointerDown);
}

// The blink timer's callback holds a plain pointer to this field, so it must not outlive it.
TextField::~TextField() {
    stopBlink();
}

// Text input and the drag listeners are given back through stage(), so this happens before the
// base class does its part.
void TextField::onDestroy() {
    stopBlink();
    endDrag();
    if (focused_ && editable_ && stage())
        stage()->stopTextInput();
    focused_ = false;
    DisplayObject::onDestroy();
}

// ---------------------------------------------------------------- content

RunStyle TextField::baseStyle() const {
    // The built-in defaults overlaid with the default format, whose size is bounded by
    // RunStyle::with(). It styles plain, typed and composed text, and sets the height of an empty
    // field.
    return RunStyle{}.with(defaultFormat_);
}

// Replaces everything without dispatching CHANGE, which is kept for edits that go through
// userEdited().
void TextField::setText(std::string_view plain) {
    content_ = StyledText{};
    content_.append(storedText(plain), baseStyle());
    composition_.clear();
    scroll_ = {};
    contentChanged();
    // Must follow contentChanged(), which computes the new length_; the caret goes to the end with
    // nothing selected.
    caret_ = anchor_ = length_;
    scrollToCaret();
}

void TextField::setHtmlText(std::string_view html) {
    content_ = HtmlParser::parse(html, baseStyle());
    composition_.clear();
    scroll_ = {};
    contentChanged();
    caret_ = anchor_ = length_;
    scrollToCaret();
}

// Every span states its face, size and color in full, so the result does not lean on the default
// format for them. The closing tags come in the reverse order of the opening ones to keep the
// nesting proper.
std::string TextField::htmlText() const {
    std::string out;
    for (const Span& span : content_.spans) {
        const RunStyle& s = span.style;
        out += "<font face=\"" + HtmlParser::escapeAttribute(s.face) + "\" size=\"" + formatNumber(s.size) +
               "\" color=\"" + hexColor(s.color) + "\">";
        if (s.bold)
            out += "<b>";
        if (s.italic)
            out += "<i>";
        if (s.underline)
            out += "<u>";
        out += HtmlParser::escape(span.text);
        if (s.underline)
            out += "</u>";
        if (s.italic)
            out += "</i>";
        if (s.bold)
            out += "</b>";
        out += "</font>";
    }
    return out;
}

// Has to run after every assignment to content_: plain_ and length_ are copies derived from it,
// and the caret and anchor may point past the end of a shortened text.
void TextField::contentChanged() {
    plain_ = content_.plainText();
    length_ = Utf8::length(plain_);
    caret_ = std::min(caret_, length_);
    anchor_ = std::min(anchor_, length_);
    displayChanged();
}

// For anything that alters the laid out text or its position in the raster. A change of only the
// caret or the selection calls invalidate() instead, because both are drawn live over the raster
// and need no new layout.
void TextField::displayChanged() {
    ++version_;
    invalidate();
}

// ---------------------------------------------------------------- format

void TextField::setDefaultTextFormat(const TextFormat& format) {
    // Spans already in content_ keep their style; the new format applies to text set or typed from
    // now on.
    defaultFormat_ = format;
    displayChanged();  // alignment and the empty line's height may change
}

void TextField::setTextFormat(const TextFormat& format) {
    StyledText out;
    // Only the fields set in the format override a span's style. Going through append() merges
    // neighbours that become equal: a red "a" and a blue "b" both set to red end as one span "ab".
    for (const Span& span : content_.spans) out.append(span.text, span.style.with(format));
    content_ = std::move(out);
    contentChanged();
}

// ---------------------------------------------------------------- box

void TextField::setAutoSize(bool autoSize) {
    if (autoSize_ == autoSize)
        return;
    autoSize_ = autoSize;
    // The offset was computed for the old mode: a single line scrolls in x and a wrapped box in y,
    // so it would be meaningless in the new one.
    scroll_ = {};
    displayChanged();
}

void TextField::setMultiline(bool multiline) {
    if (multiline_ == multiline)
        return;
    multiline_ = multiline;
    scroll_ = {};
    displayChanged();
}

void TextField::setBoxSize(double width, double height) {
    // NaN, infinite and negative sizes become 0 before the comparison below, so repeating a bad
    // size counts as no change.
    width = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    height = std::isfinite(height) ? std::max(0.0, height) : 0.0;
    if (width == boxWidth_ && height == boxHeight_)
        return;
    boxWidth_ = width;
    boxHeight_ = height;
    // Comes before scrollToCaret(), which would otherwise get the cached layout wrapped or aligned
    // to the old width.
    displayChanged();
    scrollToCaret();
}

void TextField::setVerticalAlign(VerticalAlign align) {
    if (verticalAlign_ == align)
        return;
    verticalAlign_ = align;
    displayChanged();
}

// The scale at which the field is measured outside render(): the larger axis of its global
// transform, sign ignored, so 2 by -1.5 gives 2. Off the stage, or when that value is zero or not
// finite, it is 1.
double TextField::measureScale() const {
    if (stage()) {
        const display::Transform t = globalTransform();
        const double s = std::max(std::fabs(t.scaleX), std::fabs(t.scaleY));
        if (s > 0 && std::isfinite(s))
            return s;
    }
    return 1.0;
}

// A cache of two layouts, because measuring uses measureScale() while drawing uses the render
// context's scale, and the two may differ within one frame. The returned reference holds only
// until its slot is refilled.
const TextLayout& TextField::layoutAt(double scale) const {
    // Written as a negation so that NaN is caught too.
    if (!(scale > 0) || !std::isfinite(scale))
        scale = 1.0;
    ++layoutUses_;
    for (CachedLayout& cached : layouts_) {
        if (cached.layout && cached.scale == scale && cached.version == version_) {
            cached.lastUse = layoutUses_;
            return *cached.layout;
        }
    }
    // Refills the slot used longer ago: with last uses 7 and 4 the second is replaced. Equal
    // values, as before any use, pick the first.
    CachedLayout& slot = layouts_[0].lastUse <= layouts_[1].lastUse ? layouts_[0] : layouts_[1];
    LayoutOptions options;
    options.scale = scale;
    if (multiline_)
        options.wrapWidth = boxWidth_;
    // A single line in an auto-sized field gets no width to align in, since its box is exactly as
    // wide as its text.
    if (!autoSize_ || multiline_)
        options.alignWidth = boxWidth_;
    options.align = defaultFormat_.align.value_or(TextAlign::Left);
    options.emptyStyle = baseStyle();
    // Without a composition or a mask the stored text is what is shown, so the copy made by
    // displayText() is spared.
    if (composition_.empty() && !password_) {
        slot.layout = TextLayouter::layout(content_, options);
    } else {
        slot.layout = TextLayouter::layout(displayText(), options);
    }
    slot.scale = scale;
    slot.version = version_;
    slot.lastUse = layoutUses_;
    ++layoutCount_;
    return *slot.layout;
}

// The layout is measured at the display scale and converted back: 150 pixels at scale 1.5 are 100
// units.
double TextField::textWidth() const {
    const double s = measureScale();
    return layoutAt(s).width / s;
}

double TextField::textHeight() const {
    const double s = measureScale();
    return layoutAt(s).height / s;
}

// Counts wrapped lines as well as hard ones. Empty content is 0 lines, even while a composition is
// being shown in it.
int TextField::numLines() const {
    return length_ == 0 ? 0 : int(layoutAt(measureScale()).lines.size());
}

// With auto size the height follows the text, but the width does so only for a single line;
// wrapped text needs the given width to wrap at.
Point TextField::boxSize() const {
    if (autoSize_) {
        return Point{multiline_ ? boxWidth_ : textWidth(), textHeight()};
    }
    return Point{boxWidth_, boxHeight_};
}

Rect TextField::contentBounds() const {
    const Point box = boxSize();
    return Rect{0, 0, box.x, box.y};
}

// Where the layout's origin lies in the field, in the field's units. Drawing, the caret rectangle
// and hit testing all use it, so they stay in step.
Point TextField::textOffset(const TextLayout& layout) const {
    Point offset{-scroll_.x, -scroll_.y};
    if (!autoSize_ && verticalAlign_ == VerticalAlign::Middle) {
        const double lineHeight = layout.lines.empty() ? 0 : layout.lines.front().height;
        const double height = (layout.height > 0 ? layout.height : lineHeight) / layout.scale;
        // Half of the free height: a box of 40 around text of 20 shifts it by 10. Text taller than
        // the box starts at the top.
        offset.y += std::max(0.0, (boxHeight_ - height) / 2);
    }
    return offset;
}

// ---------------------------------------------------------------- display text

StyledText TextField::displayText() const {
    StyledText shown = content_;
    if (!composition_.empty()) {
        RunStyle style = baseStyle();
        style.underline = true;
        // An empty range at the caret: the composition is only shown there, and content_ stays
        // untouched until the text is committed.
        shown = replaced(content_, caret_, caret_, composition_, style);
    }
    // Masking comes after the composition is put in, so that it is hidden as well. Line breaks are
    // kept, so the lines still split where the stored text does.
    if (password_) {
        StyledText masked;
        for (const Span& span : shown.spans) {
            std::string bullets;
            std::size_t pos = 0;
            while (pos < span.text.size()) {
                const char32_t c = Utf8::next(span.text, pos);
                if (c == U'\n')
                    bullets.push_back('\n');
                else
                    bullets += MASK_CHARACTER;
            }
            masked.append(bullets, span.style);
        }
        shown = std::move(masked);
    }
    return shown;
}

// The caret's index in the shown text, for use with layouts: caret 3 with the composition's cursor
// at 2 gives 5. Edits of content_ use caret_ itself.
std::size_t TextField::displayCaret() const {
    return composition_.empty() ? caret_ : caret_ + compositionCursor_;
}

// ---------------------------------------------------------------- drawing

void TextField::ensureRaster(double scale) {
    if (rasterVersion_ == version_ && rasterScale_ == scale)
        return;
    // Recorded before the early return below, so a field with nothing to draw is not examined
    // again on each frame.
    rasterVersion_ = version_;
    rasterScale_ = scale;
    const TextLayout& layout = layoutAt(scale);
    int width = layout.width;
    int height = layout.height;
    if (autoSize_ && !multiline_) {
        // Glyphs may reach past their advance (the slant of italics, overhangs).
        int overhang = 2;
        for (const TextLine& line : layout.lines) {
            for (const GlyphRun& run : line.runs) {
                if (run.font && run.font->face().syntheticItalic) {
                    // A quarter of the pixel size, rounded up: a slanted font of 30 pixels gets 8.
                    overhang = std::max(overhang, (run.font->pixelSize() + 3) / 4);
                }
            }
        }
        width += overhang;
    }
    // The box decides here, not the text. The small subtraction keeps rounding noise from adding a
    // pixel: 100 times 1.1 comes out a hair above 110 and must not become 111.
    if (!autoSize_ || multiline_)
        width = static_cast<int>(std::ceil(boxWidth_ * scale - 1e-6));
    if (!autoSize_)
        height = static_cast<int>(std::ceil(boxHeight_ * scale - 1e-6));
    if (layout.charCount == 0 || width <= 0 || height <= 0) {
        raster_.reset();
        return;
    }
    // Bounds the memory of one field. Only the image is cut, the layout stays whole, and the trace
    // is written once per field rather than on each redraw.
    if (width > MAX_RASTER_SIDE || height > MAX_RASTER_SIDE) {
        if (!rasterClipTraced_) {
            system::trace("text: a text field of " + std::to_string(width) + " by " + std::to_string(height) +
                          " pixels is cut to " + std::to_string(MAX_RASTER_SIDE) + " pixels per side");
            rasterClipTraced_ = true;
        }
        width = std::min(width, MAX_RASTER_SIDE);
        height = std::min(height, MAX_RASTER_SIDE);
    }
    auto pixels = std::make_shared<render::PixelBuffer>(width, height);
    const Point offset = textOffset(layout);
    // The offset is rounded to whole pixels to keep glyphs on the pixel grid. Since scrolling is
    // baked into the raster here, a change of scroll_ has to go through displayChanged().
    TextRasterizer::draw(layout, *pixels, static_cast<int>(std::lround(offset.x * scale)),
                         static_cast<int>(std::lround(offset.y * scale)));
    raster_ = std::move(pixels);
    ++rasterCount_;
}

// Draws from back to front: the selection, the text, then the caret.
void TextField::render(render::RenderContext& context) {
    const double scale = std::max(std::fabs(context.pixelScaleX()), std::fabs(context.pixelScaleY()));
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    ensureRaster(scale);
    const TextLayout& layout = layoutAt(scale);
    const Point offset = textOffset(layout);
    // The selection and the caret are clipped to a fixed box. An auto-sized field gets a box so
    // large that nothing is cut.
    const Rect box = autoSize_ ? Rect{-1e9, -1e9, 2e9, 2e9} : Rect{0, 0, boxWidth_, boxHeight_};
    const auto local = [&](const PixelRect& r) {
        return Rect{r.x / scale + offset.x, r.y / scale + offset.y, r.width / scale, r.height / scale};
    };
    // Hidden during a composition, because the selection's indexes refer to the stored text while
    // the layout then holds the composed text too.
    if (focused_ && (selectable_ || editable_) && caret_ != anchor_ && composition_.empty()) {
        for (const PixelRect& r : layout.rangeRects(selectionBeginIndex(), selectionEndIndex())) {
            const Rect shown = local(r).intersected(box);
            if (!shown.empty())
                context.fillRect(shown, selectionColor_);
        }
    }
    if (raster_) {
        // Dividing by the scale maps one raster pixel to one device pixel when both axes share the
        // scale, so nearest sampling keeps the glyphs sharp.
        context.drawImage(raster_, Rect{0, 0, raster_->width / scale, raster_->height / scale},
                          render::Smoothing::Nearest);
    }
    if (focused_ && editable_ && caretVisible_) {
        const CaretBox caret = layout.caret(displayCaret());
        // The caret thickens with the scale in whole pixels and is at least one wide: scale 2.4
        // gives 2, scale 0.4 gives 1.
        const double width = std::max(1.0, std::round(scale));
        const Rect shown = local(PixelRect{caret.x, caret.y, int(width), caret.height}).intersected(box);
        if (!shown.empty())
            context.fillRect(shown, caretColor_.value_or(opaque(baseStyle().color)));
    }
}

// The caret as render() places it, but at measureScale() and without clipping to the box.
Rect TextField::caretRect() const {
    const double scale = measureScale();
    const TextLayout& layout = layoutAt(scale);
    const CaretBox caret = layout.caret(displayCaret());
    const Point offset = textOffset(layout);
    return Rect{caret.x / scale + offset.x, caret.y / scale + offset.y,
                std::max(1.0, std::round(scale)) / scale, caret.height / scale};
}

// ---------------------------------------------------------------- input settings

void TextField::setEditable(bool editable) {
    editable_ = editable;
    // Either ability is enough to take the focus, as copying from a read-only field needs the
    // keyboard too.
    setFocusable(editable_ || selectable_);
    if (editable_ && focused_)
        startBlink();
    if (!editable_)
        stopBlink();
    invalidate();
}

void TextField::setSelectable(bool selectable) {
    selectable_ = selectable;
    setFocusable(editable_ || selectable_);
    invalidate();
}

void TextField::setDisplayAsPassword(bool masked) {
    if (password_ == masked)
        return;
    password_ = masked;
    displayChanged();
}

void TextField::setMaxChars(int maxChars) {
    // Zero, and so any negative value, means no limit. The limit is applied in
    // replaceSelectedText() only; setText() and replaceText() may exceed it.
    maxChars_ = std::max(0, maxChars);
}

// The order is kept: a selection from 5 to 2 leaves the anchor at 5 and the caret at 2, so
// extending it moves the front end.
void TextField::setSelection(std::size_t begin, std::size_t end) {
    anchor_ = std::min(begin, length_);
    caret_ = std::min(end, length_);
    caretVisible_ = true;
    scrollToCaret();
    invalidate();
}

std::string TextField::selectedText() const {
    // Selection indexes count characters and must become byte offsets first: in "aéb" the range 1
    // to 2 covers bytes 1 to 3.
    const std::size_t a = byteOffset(plain_, selectionBeginIndex());
    const std::size_t b = byteOffset(plain_, selectionEndIndex());
    return plain_.substr(a, b - a);
}

std::string TextField::filterInput(std::string_view utf8) const {
    const std::string text = Utf8::sanitize(utf8);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (multiline_)
                out.push_back('\n');  // a single line takes no line breaks
        } else if (c == '\t') {
            out.push_back(' ');
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            // Control characters fall through and are dropped. The bytes of multi-byte characters
            // are 0x80 or more and pass unchanged, which is why the test above compares them as
            // unsigned.
            out.push_back(c);
        }
    }
    return out;
}

// The common path for typing, pasting and Enter. Returns true only if the content was edited, in
// which case CHANGE has been dispatched.
bool TextField::replaceSelectedText(std::string_view utf8) {
    if (utf8.empty())
        return false;  // an empty paste leaves the selection alone
    std::string insert = filterInput(utf8);
    const std::size_t begin = selectionBeginIndex();
    const std::size_t end = selectionEndIndex();
    std::size_t count = Utf8::length(insert);
    if (maxChars_ > 0) {
        // The selected characters make room for the new ones: with a limit of 10, a length of 9
        // and 2 selected, 7 are kept and 3 fit, so "abcde" is cut to "abc". The comparison avoids
        // an unsigned wraparound when the text is already over the limit.
        const std::size_t kept = length_ - (end - begin);
        const std::size_t room = kept >= std::size_t(maxChars_) ? 0 : std::size_t(maxChars_) - kept;
        if (count > room) {
            insert = insert.substr(0, byteOffset(insert, room));
            count = room;
        }
        if (count == 0 && !utf8.empty())
            return false;  // full: the selection stays too
    }
    if (count == 0 && begin == end)
        return false;
    content_ = replaced(content_, begin, end, insert, baseStyle());
    contentChanged();
    caret_ = anchor_ = begin + count;
    scrollToCaret();
    // Dispatched once content, caret and scroll agree, since a listener may read the field.
    userEdited();
    return true;
}

// An edit by the program: no input filter, no length limit and no CHANGE. Indexes past the end are
// clamped and a reversed range becomes an empty one at begin, so with length 5 the range 8 to 2
// appends.
void TextField::replaceText(std::size_t begin, std::size_t end, std::string_view utf8) {
    begin = std::min(begin, length_);
    end = std::clamp(end, begin, length_);
    const std::string insert = storedText(utf8);
    content_ = replaced(content_, begin, end, insert, baseStyle());
    contentChanged();
    caret_ = anchor_ = std::min(begin + Utf8::length(insert), length_);
    scrollToCaret();
}

void TextField::deleteRange(std::size_t begin, std::size_t end) {
    // An empty range is not an edit, so no CHANGE is dispatched.
    if (begin >= end)
        return;
    content_ = replaced(content_, begin, end, {}, baseStyle());
    contentChanged();
    caret_ = anchor_ = begin;
    scrollToCaret();
    userEdited();
}

void TextField::userEdited() {
    display::Event change(std::string(CHANGE), true);
    dispatchEvent(change);
}

void TextField::setCaret(std::size_t index, bool extend) {
    // The clamp lets callers pass one past the end, as the Right key does. With extend the anchor
    // stays put, and the selection spans from it to the caret.
    caret_ = std::min(index, length_);
    if (!extend)
        anchor_ = caret_;
    caretVisible_ = true;
    if (blinkTimer_.active())
        startBlink();  // a moving caret stays visible
    scrollToCaret();
    invalidate();
}

void TextField::scrollToCaret() {
    // The box fits the text here, so there is nothing to scroll and a leftover offset is cleared.
    if (autoSize_ && !multiline_) {
        if (scroll_.x != 0 || scroll_.y != 0) {
            scroll_ = {};
            displayChanged();
        }
        return;
    }
    const double scale = measureScale();
    const TextLayout& layout = layoutAt(scale);
    const CaretBox caret = layout.caret(displayCaret());
    const double caretWidth = std::max(1.0, std::round(scale)) / scale;
    const double x = caret.x / scale;
    const double top = caret.y / scale;
    const double bottom = (caret.y + caret.height) / scale;
    Point next = scroll_;
    if (!multiline_) {
        // The smallest move that shows the caret: in a box 100 wide, a caret 1 wide at 130 gives
        // an offset of 31. The left edge is tested second, so it wins when the box is narrower
        // than the caret.
        if (x + caretWidth - next.x > boxWidth_)
            next.x = x + caretWidth - boxWidth_;
        if (x - next.x < 0)
            next.x = x;
        // Pulls the text back after a deletion so that no needless gap stays at the right. The
        // caret's width is included to leave room for it behind the last character.
        next.x = std::clamp(next.x, 0.0, std::max(0.0, layout.width / scale + caretWidth - boxWidth_));
        next.y = 0;
    } else if (!autoSize_) {
        if (bottom - next.y > boxHeight_)
            next.y = bottom - boxHeight_;
        // Tested after the bottom, so a line taller than the box shows its top.
        if (top - next.y < 0)
            next.y = top;
        next.y = std::clamp(next.y, 0.0, std::max(0.0, layout.height / scale - boxHeight_));
        next.x = 0;
    }
    // Only a real move calls displayChanged(), as it costs a new layout and raster.
    if (next.x != scroll_.x || next.y != scroll_.y) {
        scroll_ = next;
        displayChanged();
    }
}

// ---------------------------------------------------------------- caret blink

void TextField::startBlink() {
    // Restarting gives the caret a full interval of visibility, which is how setCaret() keeps it
    // shown while it moves.
    stopBlink();
    caretVisible_ = true;
    Loop* loop = stage() && stage()->loop() ? stage()->loop() : Loop::current();
    blinkTimer_.start(CARET_BLINK_MS, TimerRepeat::Repeat, [this] {
        caretVisible_ = !caretVisible_;
        invalidateDrawing();  // the caret blinks inside the same box
    }, loop);
}

void TextField::stopBlink() {
    blinkTimer_.stop();  // also when the loop is gone already (a test that ends its loop first)
}

// ---------------------------------------------------------------- events

void TextField::onFocusIn(display::FocusEvent& event) {
    if (event.targetObject() != this)
        return;
    focused_ = true;
    // A field that is only selectable takes the focus without text input or a blinking caret.
    if (editable_) {
        if (display::Stage* s = stage())
            s->startTextInput(getBounds(s));
        startBlink();
    }
    invalidate();
}

void TextField::onFocusOut(display::FocusEvent& event) {
    if (event.targetObject() != this)
        return;
    // The selection's indexes survive the loss of focus; render() merely stops showing them.
    focused_ = false;
    if (!composition_.empty()) {
        composition_.clear();  // an unfinished composition is abandoned
        displayChanged();
    }
    if (editable_) {
        if (display::Stage* s = stage())
            s->stopTextInput();
    }
    stopBlink();
    caretVisible_ = false;
    endDrag();
    invalidate();
}

void TextField::onKeyDown(display::KeyboardEvent& event) {
    if (event.targetObject() != this || (!editable_ && !selectable_))
        return;
    if (!composition_.empty())
        return;  // the input method owns the keys meanwhile
    const bool shift = event.shift();
    const bool command = event.ctrl() || event.meta();
    const std::size_t begin = selectionBeginIndex();
    const std::size_t end = selectionEndIndex();
    const bool hasSelection = begin != end;
    const double scale = measureScale();
    switch (event.keyCode) {
        case display::keys::Left:
            // Without Shift an arrow collapses the selection to its near end instead of moving by
            // one: from 2 to 5, Left goes to 2 and Right to 5.
            setCaret(hasSelection && !shift ? begin : (caret_ > 0 ? caret_ - 1 : 0), shift);
            break;
        case display::keys::Right:
            setCaret(hasSelection && !shift ? end : caret_ + 1, shift);
            break;
        case display::keys::Home:
            // The start of the line as laid out, so in wrapped text Home stops at the wrap; with
            // Ctrl or Meta it goes to the start of the text.
            setCaret(command ? 0 : layoutAt(scale).lineStart(caret_), shift);
            break;
        case display::keys::End:
            setCaret(command ? length_ : layoutAt(scale).lineEnd(caret_), shift);
            break;
        case display::keys::Up:
        case display::keys::Down: {
            if (!multiline_) {
                setCaret(event.keyCode == display::keys::Up ? 0 : length_, shift);
                break;
            }
            const TextLayout& layout = layoutAt(scale);
            const CaretBox c = layout.caret(caret_);
            // Aims at the pixel row just outside the caret's line: for a caret at 20 with height
            // 20, Up looks at 19 and Down at 40. Leaving the first or last line goes to the start
            // or end of the text.
            const int y = event.keyCode == display::keys::Up ? c.y - 1 : c.y + c.height;
            if (y < 0)
                setCaret(0, shift);
            else if (y >= layout.height)
                setCaret(length_, shift);
            else
                setCaret(layout.indexAt(c.x, y), shift);
            break;
        }
        case display::keys::Backspace:
            if (!editable_)
                return;
            if (hasSelection)
                deleteRange(begin, end);
            else if (caret_ > 0)
                deleteRange(caret_ - 1, caret_);
            break;
        case display::keys::Delete:
            if (!editable_)
                return;
            if (hasSelection)
                deleteRange(begin, end);
            else if (caret_ < length_)
                deleteRange(caret_, caret_ + 1);
            break;
        case display::keys::Enter:
        case display::keys::KeypadEnter:
            if (editable_ && multiline_)
                replaceSelectedText("\n");
            break;
        case display::keys::A:
            if (command)
                setSelection(0, length_);
            break;
        case display::keys::C:
            // Masked text is not put on the clipboard, neither here nor by cutting below; pasting
            // into a masked field still works.
            if (command && hasSelection && !password_)
                Clipboard::setText(selectedText());
            break;
        case display::keys::X:
            if (command && hasSelection && !password_ && editable_) {
                Clipboard::setText(selectedText());
                deleteRange(begin, end);
            }
            break;
        case display::keys::V:
            if (command && editable_)
                replaceSelectedText(Clipboard::text());
            break;
        default:
            return;
    }
}

void TextField::onTextInput(display::TextInputEvent& event) {
    if (event.targetObject() != this || !editable_)
        return;
    if (!composition_.empty()) {
        composition_.clear();  // the commit replaces what was being composed
        displayChanged();
    }
    // The composition must be gone by now, or displayCaret() would add its cursor when the edit
    // scrolls to the caret.
    replaceSelectedText(event.text);
}

void TextField::onTextEditing(display::TextEditingEvent& event) {
    if (event.targetObject() != this || !editable_)
        return;
    std::string text = filterInput(event.text);
    if (multiline_) {
        // A composition is kept to one line, though filterInput() lets line breaks through in a
        // multi-line field.
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    }
    // Happens only as a composition begins; later updates find composition_ filled and replace
    // just that.
    if (!text.empty() && composition_.empty() && caret_ != anchor_) {
        // Composing over a selection replaces it, as typing would.
        content_ = replaced(content_, selectionBeginIndex(), selectionEndIndex(), {}, baseStyle());
        const std::size_t begin = selectionBeginIndex();
        contentChanged();
        caret_ = anchor_ = begin;
        userEdited();
    }
    composition_ = std::move(text);
    const std::size_t length = Utf8::length(composition_);
    // A negative start puts the cursor at the end, and one past the end is limited to it: 9 in a
    // text of 4 characters becomes 4.
    compositionCursor_ = std::min<std::size_t>(event.start < 0 ? length : std::size_t(event.start), length);
    caretVisible_ = true;
    // Raises the version first, so that scrollToCaret() measures a layout that includes the new
    // composition.
    displayChanged();
    scrollToCaret();
}

std::size_t TextField::indexAtLocal(Point local) const {
    const double scale = measureScale();
    const TextLayout& layout = layoutAt(scale);
    const Point offset = textOffset(layout);
    const int x = static_cast<int>(std::lround((local.x - offset.x) * scale));
    const int y = static_cast<int>(std::lround((local.y - offset.y) * scale));
    // While composing, the layout holds more characters than the content, so the index is limited
    // to the stored length.
    return std::min(layout.indexAt(x, y), length_);
}

void TextField::onPointerDown(display::PointerEvent& event) {
    if (event.targetObject() != this || (!editable_ && !selectable_))
        return;
    if (event.button != display::PointerButton::Primary)
        return;
    if (!composition_.empty()) {
        // Abandoned before the hit test below, so that the index found refers to the stored text.
        composition_.clear();
        displayChanged();
    }
    // Shift extends the selection from its anchor, as Shift with the arrow keys does.
    setCaret(indexAtLocal(event.localPositionIn(*this)), event.shift());
    // The drag is followed on the stage, so it goes on when the pointer leaves the field. The flag
    // keeps a second press from adding the listeners twice.
    if (display::Stage* s = stage(); s && !dragging_) {
        dragging_ = true;
        s->addEventListener(display::PointerEvent::POINTER_MOVE, this, &TextField::onStagePointerMove);
        s->addEventListener(display::PointerEvent::POINTER_UP, this, &TextField::onStagePointerUp);
    }
}

void TextField::onStagePointerMove(display::PointerEvent& event) {
    if (!dragging_)
        return;
    // Always extends, so the anchor set by the press stays fixed while the caret follows the
    // pointer.
    setCaret(indexAtLocal(globalToLocal(event.stagePosition())), true);
}

void TextField::onStagePointerUp(display::PointerEvent& event) {
    if (event.button == display::PointerButton::Primary)
        endDrag();
}

// May be called at any time, as losing the focus and being destroyed both do; without a drag it
// does nothing.
void TextField::endDrag() {
    if (!dragging_)
        return;
    dragging_ = false;
    if (display::Stage* s = stage()) {
        s->removeEventListener(display::PointerEvent::POINTER_MOVE, this, &TextField::onStagePointerMove);
        s->removeEventListener(display::PointerEvent::POINTER_UP, this, &TextField::onStagePointerUp);
    }
}

}  // namespace platform::text
