/*
 * Reads and writes clipboard text through SDL when its video is initialised, and otherwise through
 * a string that lives as long as the process.
 */
#include "platform/text/Clipboard.h"

#include <SDL2/SDL.h>

namespace platform::text {

namespace {
std::string& processClipboard() {
    static std::string text;
    return text;
}
}  // namespace

void Clipboard::setText(std::string_view utf8) {
    // SDL needs a null-terminated string, which a string_view does not promise.
    const std::string text(utf8);
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0) {
        return;
    }
    processClipboard() = text;
}

std::string Clipboard::text() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        char* raw = SDL_GetClipboardText();
        std::string text = raw ? raw : "";
        // The buffer belongs to the caller once SDL returns it, so it is freed after the copy.
        SDL_free(raw);
        return text;
    }
    return processClipboard();
}

}  // namespace platform::text
