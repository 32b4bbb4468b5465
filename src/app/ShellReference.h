#pragma once
// The classes of the application shell that templates name in their extend
// attributes: the popups, the busy icon, the exit button, the error page and the
// update pages. Idempotent; the application root's constructor calls it, so the
// shell's templates work as soon as the root exists.

namespace app {

class ShellReference {
public:
    static void registerClasses();
};

}  // namespace app
