#pragma once
// A face opened at one pixel size. Created and owned by the FontLibrary,
// alive to the end of the process.

#include <string_view>

#include "platform/text/CharTable.h"
#include "platform/text/FontFace.h"

struct _TTF_Font;

namespace platform::text {

// The script HarfBuzz shapes a stretch of text as.
enum class Script { Latin, Han };

class Font {
public:
    // `measureHandle`: the same face without the imitated slant (an imitated
    // italic is wider than its advance), or null.
    Font(const FontFace& face, int pixelSize, _TTF_Font* handle, _TTF_Font* measureHandle = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontFace& face() const { return face_; }
    int pixelSize() const { return pixelSize_; }
    _TTF_Font* handle() const { return handle_; }

    int ascent() const { return ascent_; }
    int descent() const { return descent_; }  // positive, below the baseline
    int lineSkip() const { return lineSkip_; }

    bool provides(char32_t c) const;
    // Width in pixels of the shaped UTF-8 text.
    int width(std::string_view utf8, Script script);
    int charWidth(char32_t c, Script script);
    void useScript(Script script);

    // Per-character fallback decisions, kept by the library.
    using FallbackTable = CharTable<Font*, 1024>;
    FallbackTable& fallbackCache() { return fallbackCache_; }

private:
    int shapedWidth(std::string_view utf8, Script script);

    const FontFace& face_;
    int pixelSize_;
    _TTF_Font* handle_;
    _TTF_Font* measureHandle_;
    int ascent_ = 0;
    int descent_ = 0;
    int lineSkip_ = 0;
    Script script_ = Script::Latin;
    bool scriptSet_ = false;
    Script measureScript_ = Script::Latin;
    bool measureScriptSet_ = false;
    CharTable<int, 2048> charWidths_;
    FallbackTable fallbackCache_;
};

}  // namespace platform::text
