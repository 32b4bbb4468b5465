/*
 * Turns a family name and style into an opened font in two cached steps: fontconfig picks a face,
 * then SDL_ttf opens that face at a pixel size. A request goes through requests_ to a FontFace
 * held in faces_, and from there through fonts_ to a Font. Failures are stored as null at both
 * steps, so they are tried and traced once. When a face lacks a character, fontFor walks that
 * face's fallback list, which is built on first need and draws on the same caches.
 */
#include "platform/text/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/system/Trace.h"

namespace platform::text {

namespace {

constexpr const char* CHINESE = "zh-cn";
constexpr const char* DEFAULT_FAMILY = "sans-serif";

// The caller destroys the returned pattern. An empty family asks for the generic one alone.
FcPattern* requestPattern(std::string_view family, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    const std::string name = family.empty() ? std::string(DEFAULT_FAMILY) : std::string(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!family.empty()) {
        // Unknown families then fall back to the generic face, not to any font.
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(DEFAULT_FAMILY));
    }
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(CHINESE));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Matching and sorting expect a pattern that has been through both substitutions, in this
    // order: the configuration's rules first, then defaults for what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

}  // namespace

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    FcInit();
    // When this fails ttfReady_ stays false: face() still resolves names, but font() gives null
    // for every size.
    if (TTF_Init() == 0) {
        ttfReady_ = true;
    } else {
        system::trace(std::string("text: the font engine did not start: ") + TTF_GetError());
    }
}

FontLibrary::~FontLibrary() {
    // An open font reads its glyphs out of the mapped file, so the fonts go before the mappings
    // are removed and before TTF_Quit.
    fonts_.clear();
    for (auto& [file, mapped] : mapped_) {
        if (mapped.data)
            munmap(mapped.data, mapped.size);
    }
    for (auto& [key, face] : faces_) {
        if (face->charset) {
            FcCharSetDestroy(face->charset);
        }
    }
    faces_.clear();
    if (ttfReady_) {
        TTF_Quit();
    }
    FcFini();  // the configuration fontconfig loaded for us
}

// Finds or creates the FontFace for a resolved pattern. The pattern stays the caller's and may be
// destroyed right after, since whatever the face needs is copied out of it.
const FontFace* FontLibrary::faceFromPattern(void* opaque, bool bold, bool italic) {
    auto* pattern = static_cast<FcPattern*>(opaque);
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return nullptr;
    }
    int index = 0;
    FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
    // The style asked for is part of the key because the synthetic flags depend on it: one regular
    // file asked for as regular and as bold gives two faces, and just the second has syntheticBold
    // set.
    FaceKey key{reinterpret_cast<const char*>(file), index, bold, italic};
    auto found = faces_.find(key);
    if (found != faces_.end()) {
        return found->second.get();
    }
    auto face = std::make_unique<FontFace>();
    face->file = reinterpret_cast<const char*>(file);
    face->index = index;
    face->bold = bold;
    face->italic = italic;
    FcChar8* family = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family) {
        face->family = reinterpret_cast<const char*>(family);
    }
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    // fontconfig's own rules mark a face it would embolden or slant itself
    // (FC_EMBOLDEN, a shearing FC_MATRIX); SDL_ttf does that part here.
    FcBool embolden = FcFalse;
    FcPatternGetBool(pattern, FC_EMBOLDEN, 0, &embolden);
    FcMatrix* matrix = nullptr;
    const bool sheared =
        FcPatternGetMatrix(pattern, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix && matrix->xy != 0;
    // A semi-bold file already counts as bold and an oblique one as italic; neither is imitated. A
    // pattern without weight or slant is taken as regular and roman, so a bold or italic request
    // on it is imitated.
    face->syntheticBold = bold && (embolden || weight < FC_WEIGHT_DEMIBOLD);
    face->syntheticItalic = italic && (sheared || slant == FC_SLANT_ROMAN);
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch && charset) {
        // Takes a reference of its own, which outlives the pattern; the destructor gives it back.
        face->charset = FcCharSetCopy(charset);
    }
    const FontFace* result = face.get();
    faces_.emplace(std::move(key), std::move(face));
    return result;
}

const FontFace* FontLibrary::face(std::string_view family, bool bold, bool italic) {
    FaceRequest request{std::string(family), bold, italic};
    const auto found = requests_.find(request);
    if (found != requests_.end()) {
        return found->second;
    }
    FcPattern* pattern = requestPattern(family, bold, italic);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    const FontFace* face = match ? faceFromPattern(match, bold, italic) : nullptr;
    if (match) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    if (!face) {
        system::trace("text: no installed font matches \"" + request.family + "\"");
    }
    // A null face is stored too, so an unmatched name is traced once. The trace above reads
    // request.family and has to come before this move.
    requests_.emplace(std::move(request), face);
    return face;
}

void FontLibrary::resolveFallbacks(FontFace& face) {
    // Set before the work, so a failed sort is not repeated; the list then stays empty.
    face.fallbacksResolved = true;
    FcPattern* pattern = requestPattern(face.family, face.bold, face.italic);
    FcResult result = FcResultNoMatch;
    // FcTrue trims the list: fonts that add no characters to those ranked before them are left
    // out.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    if (sorted) {
        for (int i = 0; i < sorted->nfont; ++i) {
            // FcFontSort gives the fonts' own patterns; render-prepare them so
            // weight and slant are what the file has.
            FcPattern* prepared = FcFontRenderPrepare(nullptr, pattern, sorted->fonts[i]);
            if (!prepared)
                continue;
            // This may add to faces_, which leaves the face reference valid: the map holds
            // pointers, and the faces themselves do not move.
            const FontFace* candidate = faceFromPattern(prepared, face.bold, face.italic);
            FcPatternDestroy(prepared);
            if (candidate && candidate != &face && candidate->charset &&
                std::find(face.fallbacks.begin(), face.fallbacks.end(), candidate) == face.fallbacks.end()) {
                face.fallbacks.push_back(candidate);
            }
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
}

Font* FontLibrary::font(const FontFace& face, int pixelSize) {
    // Clamped before the key is made, so sizes 0 and -5 share the entry for 1, and 5000 that for
    // 2048.
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    // The key is the address of the face: pass one that this library returned, as a copy would be
    // opened again under its own entry.
    const FontKey key{&face, pixelSize};
    const auto found = fonts_.find(key);
    if (found != fonts_.end()) {
        return found->second.get();
    }
    Font* result = nullptr;
    if (ttfReady_) {
        const MappedFile* mapped = map(face.file);
        // Glyphs are read from memory shared with the page cache: the file is
        // not seeked and read again for every glyph that is measured.
        const auto open = [&]() -> TTF_Font* {
            // The 1 has SDL_ttf close the stream along with the font. The mapping is not released
            // by that and stays in mapped_.
            return mapped ? TTF_OpenFontIndexRW(SDL_RWFromConstMem(mapped->data, int(mapped->size)), 1,
                                                pixelSize, face.index)
                          : TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
        };
        TTF_Font* handle = open();
        if (handle) {
            // Only an imitated slant needs a second, upright handle for measuring.
            TTF_Font* measuring = face.syntheticItalic ? open() : nullptr;
            result = fonts_.emplace(key, std::make_unique<Font>(face, pixelSize, handle, measuring))
                         .first->second.get();
        } else {
            system::trace("text: font file \"" + face.file + "\" could not be opened: " + TTF_GetError());
        }
    }
    if (!result) {
        fonts_.emplace(key, nullptr);
    }
    return result;
}

// Maps each path once and remembers failures as an entry without data, in which case font() opens
// the file by name. The returned pointer stays good because std::map does not move its entries.
const FontLibrary::MappedFile* FontLibrary::map(const std::string& file) {
    const auto found = mapped_.find(file);
    if (found != mapped_.end()) {
        return found->second.data ? &found->second : nullptr;
    }
    MappedFile mapped;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // An empty file cannot be mapped, and the upper bound keeps the size within the int that
    // font() casts it to.
    if (fd >= 0 && fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size < INT32_MAX) {
        void* data = mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (data != MAP_FAILED) {
            mapped.data = data;
            mapped.size = std::size_t(info.st_size);
        }
    }
    // The mapping outlives the descriptor, so it can be closed at once.
    if (fd >= 0)
        ::close(fd);
    auto& slot = mapped_.emplace(file, mapped).first->second;
    return slot.data ? &slot : nullptr;
}

Font* FontLibrary::font(std::string_view family, bool bold, bool italic, int pixelSize) {
    const FontFace* f = face(family, bold, italic);
    return f ? font(*f, pixelSize) : nullptr;
}

Font* FontLibrary::fontFor(Font& primary, char32_t c) {
    // Spaces and controls never need another face.
    if (c <= 0x20 || c == 0xA0 || primary.provides(c)) {
        return &primary;
    }
    auto& cache = primary.fallbackCache();
    if (Font* const* known = cache.find(c))
        return *known;
    // The library creates its faces as non-const objects and hands them out as const, which is
    // what allows filling in the fallbacks here.
    auto& face = const_cast<FontFace&>(primary.face());
    if (!face.fallbacksResolved) {
        resolveFallbacks(face);
    }
    Font* chosen = &primary;
    for (const FontFace* candidate : face.fallbacks) {
        // The charset rules out faces without opening their files. It is not null here, as
        // resolveFallbacks keeps no candidate without one.
        if (!FcCharSetHasChar(candidate->charset, c))
            continue;
        Font* f = font(*candidate, primary.pixelSize());
        // The opened font has the last word; if it cannot be opened or lacks the glyph, the next
        // candidate is tried.
        if (f && f->provides(c)) {
            chosen = f;
            break;
        }
    }
    // Stored even when nothing better was found, so a character no face has is searched for once
    // per primary font.
    cache.insert(c, chosen);
    return chosen;
}

}  // namespace platform::text
