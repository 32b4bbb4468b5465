/*
 * Wraps SDL_ttf handles for one face and size, giving line metrics, glyph lookup and text widths.
 * Widths come from shapedWidth, which measures with the separate measuring handle when there is
 * one and else with the drawing handle. Strings are remembered in a cache shared by the fonts,
 * single characters in a table of this font.
 */
#include "platform/text/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <string>

#include "platform/text/Utf8.h"
#include "platform/text/WidthCache.h"

namespace platform::text {

namespace {

void prepare(TTF_Font* handle, int style) {
    // Light hinting keeps horizontal advances proportional to the size, so
    // text measured at scale 2 is twice as wide as at scale 1.
    TTF_SetFontHinting(handle, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(handle, 1);
    TTF_SetFontDirection(handle, TTF_DIRECTION_LTR);
    TTF_SetFontStyle(handle, style);
}

// Never destroyed: fonts leave it as the library closes them at exit.
WidthCache& recentWidths() {
    static WidthCache* const cache = new WidthCache;
    return *cache;
}

}  // namespace

Font::Font(const FontFace& face, int pixelSize, _TTF_Font* handle, _TTF_Font* measureHandle)
    : face_(face), pixelSize_(pixelSize), handle_(handle), measureHandle_(measureHandle) {
    const int bold = face.syntheticBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    // The slant goes to the drawing handle alone. The measuring handle gets bold at most, so
    // widths taken from it are those of upright glyphs.
    prepare(handle_, bold | (face.syntheticItalic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL));
    if (measureHandle_)
        prepare(measureHandle_, bold);
    ascent_ = TTF_FontAscent(handle_);
    // SDL_ttf reports the descent as a negative number below the baseline; here it is kept
    // positive. With an ascent of 15 and a descent of -4 this gives 4, and a line skip of 18 is
    // then raised to 19 so that lines can't overlap.
    descent_ = std::max(0, -TTF_FontDescent(handle_));
    lineSkip_ = std::max(TTF_FontLineSkip(handle_), ascent_ + descent_);
}

Font::~Font() {
    // The shared cache is keyed by the font's address. Entries left behind could be found by a
    // later font allocated at the same place.
    recentWidths().forget(this);
    // Once the library has shut down, its handles must not be closed any more, so they are left
    // alone.
    if (TTF_WasInit()) {
        TTF_CloseFont(handle_);
        if (measureHandle_)
            TTF_CloseFont(measureHandle_);
    }
}

bool Font::provides(char32_t c) const {
    return TTF_GlyphIsProvided32(handle_, c) != 0;
}

void Font::useScript(Script script) {
    // script_ means nothing until the first call has set it, hence the flag. Skipping an unchanged
    // script spares a call into SDL_ttf.
    if (scriptSet_ && script == script_) {
        return;
    }
    TTF_SetFontScriptName(handle_, script == Script::Han ? "Hani" : "Latn");
    script_ = script;
    scriptSet_ = true;
}

int Font::width(std::string_view utf8, Script script) {
    if (utf8.empty()) {
        return 0;
    }
    WidthCache& cache = recentWidths();
    const int scriptKey = static_cast<int>(script);
    // The key joins font, script and text, because the same string can shape to different widths
    // under "Hani" and "Latn".
    if (const auto known = cache.find(this, scriptKey, utf8))
        return *known;
    const int w = shapedWidth(utf8, script);
    cache.insert(this, scriptKey, utf8, w);
    return w;
}

int Font::charWidth(char32_t c, Script script) {
    if (const int* known = charWidths_.find(c))
        return *known;
    const int w = shapedWidth(Utf8::encode(c), script);
    charWidths_.insert(c, w);
    return w;
}

int Font::shapedWidth(std::string_view utf8, Script script) {
    TTF_Font* measuring = handle_;
    if (measureHandle_) {
        measuring = measureHandle_;
        // The measuring handle keeps its own record of the script, apart from the one in
        // useScript, since the two handles are switched independently.
        if (!measureScriptSet_ || measureScript_ != script) {
            TTF_SetFontScriptName(measureHandle_, script == Script::Han ? "Hani" : "Latn");
            measureScript_ = script;
            measureScriptSet_ = true;
        }
    } else {
        // Measuring and drawing share this handle here, so a measurement can leave it on another
        // script; drawing code must call useScript before relying on it.
        useScript(script);
    }
    // TTF_SizeUTF8 reads up to a null byte, which a string_view need not have at its end.
    const std::string text(utf8);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(measuring, text.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

}  // namespace platform::text
