#pragma once
// The classes of the application shell that templates name in their extend
// attributes: the popups, the busy icon, the exit button, the error page and the
// update pages. Idempotent; called from the application's list of classes
// (app::Reference), before any template is instantiated.

namespace app {

class ShellReference {
public:
    static void registerClasses();
};

}  // namespace app
