#pragma once
// Font faces by family name, resolved through fontconfig for Chinese text
// (lang=zh-cn, FC_FILE and FC_INDEX), opened through SDL_ttf and cached by
// face and pixel size for the whole run; per-character fallback to the faces
// fontconfig ranks next when a face lacks a glyph.
//
// NOTE: main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/text/Font.h"
#include "platform/text/FontFace.h"

namespace platform::text {

class FontLibrary {
public:
    static FontLibrary& instance();

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face for a family name; an empty or unknown name gives the face
    // fontconfig prefers for Chinese. Null only when no font is installed.
    const FontFace* face(std::string_view family, bool bold, bool italic);

    // The face at a pixel size (clamped to 1..MAX_PIXEL_SIZE); null when its
    // file cannot be opened.
    Font* font(const FontFace& face, int pixelSize);

    // The font to draw `c` with: `primary` when it has the glyph, else the
    // first fallback face that has it, else `primary` (which draws its
    // missing-glyph box).
    Font* fontFor(Font& primary, char32_t c);

    // Convenience: face(family, bold, italic) at a size.
    Font* font(std::string_view family, bool bold, bool italic, int pixelSize);

    static constexpr int MAX_PIXEL_SIZE = 2048;

    std::size_t openFontCount() const { return fonts_.size(); }

private:
    const FontFace* faceFromPattern(void* pattern, bool bold, bool italic);
    void resolveFallbacks(FontFace& face);

    struct MappedFile {
        void* data = nullptr;
        std::size_t size = 0;
    };
    // The font file mapped into memory (null when it cannot be).
    const MappedFile* map(const std::string& file);
    std::map<std::string, MappedFile> mapped_;

    struct FaceRequest {
        std::string family;
        bool bold;
        bool italic;
        auto operator<=>(const FaceRequest&) const = default;
    };
    using FaceKey = std::tuple<std::string, int, bool, bool>;
    using FontKey = std::tuple<const FontFace*, int>;

    std::map<FaceRequest, const FontFace*> requests_;
    std::map<FaceKey, std::unique_ptr<FontFace>> faces_;
    std::map<FontKey, std::unique_ptr<Font>> fonts_;
    bool ttfReady_ = false;
};

}  // namespace platform::text
