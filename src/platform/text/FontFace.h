#pragma once
// One face of a font file as fontconfig resolved it (a .ttc holds several).

#include <string>
#include <vector>

struct _FcCharSet;

namespace platform::text {

struct FontFace {
    std::string file;
    int index = 0;
    std::string family;  // the family fontconfig chose, for traces and tests
    // The style asked for; the file may lack it.
    bool bold = false;
    bool italic = false;
    // The file has no bold or italic of its own: SDL_ttf imitates it.
    bool syntheticBold = false;
    bool syntheticItalic = false;
    _FcCharSet* charset = nullptr;  // owned by the FontLibrary; which characters the face has

    // Faces to try, in fontconfig's order, for characters this face lacks;
    // filled on first need.
    std::vector<const FontFace*> fallbacks;
    bool fallbacksResolved = false;
};

}  // namespace platform::text
