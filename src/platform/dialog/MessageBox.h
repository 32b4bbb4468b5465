#pragma once
// The system's own modal message box (SDL_ShowMessageBox): a title, one line or
// a few of text and a row of buttons.
//
//   ask ... blocks the calling thread until a button is pressed; the index of the
//           button, or an error when no box can be shown (headless runs, no display)
//
// NOTE: loop thread only; nothing else of the application runs while the box is open.

#include <string>
#include <vector>

#include "platform/Result.h"

namespace platform::dialog {

struct MessageBoxButton {
    std::string text;
    bool isDefault = false;  // taken by Return
    bool isEscape = false;   // taken by Escape and by closing the box
};

class MessageBox {
public:
    static Result<int> ask(const std::string& title, const std::string& message,
                           const std::vector<MessageBoxButton>& buttons);
};

}  // namespace platform::dialog
