/*
 * Asks a question through SDL's modal message box and returns the pressed button as an index into
 * the caller's list. Requests that can't be shown are turned away first; then the buttons are
 * copied into SDL's own array, the call blocks, and the result is mapped back. A refusal, an SDL
 * failure and a close without an answer come back as an Error with code 0.
 */
#include "platform/dialog/MessageBox.h"

#include <SDL.h>

#include "platform/window/Window.h"

namespace platform::dialog {

Result<int> MessageBox::ask(const std::string& title, const std::string& message,
                            const std::vector<MessageBoxButton>& buttons) {
    if (buttons.empty())
        return Error{0, "a message box needs a button"};
    window::Window* window = window::Window::current();
    if (!window || window->headless() || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return Error{0, "no display to show a message box on"};

    std::vector<SDL_MessageBoxButtonData> data;
    data.reserve(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = 0;
        if (buttons[i].isDefault)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (buttons[i].isEscape)
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The id is the list index, so SDL's answer needs no lookup. The text pointer borrows from
        // buttons, which outlives the blocking call.
        data.push_back(SDL_MessageBoxButtonData{flags, int(i), buttons[i].text.c_str()});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = nullptr;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = int(data.size());
    box.buttons = data.data();
    box.colorScheme = nullptr;

    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0)
        return Error{0, std::string("can't show a message box: ") + SDL_GetError()};
    if (pressed < 0) {
        // Closed without a button: the escape button's answer, if there is one.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].isEscape)
                return int(i);
        return Error{0, "the message box was closed without an answer"};
    }
    return pressed;
}

}  // namespace platform::dialog
