#pragma once
// Whether the application behaves as a desktop program: the exit button on the
// full-screen pages, the self-update through a downloaded installer.
//
//   system code 1 (Windows) ............................ yes
//   system code 2 (a Linux system) on a desktop ......... yes (a Linux desktop)
//   system code 2 elsewhere (Android), 3 (iOS), 0 ....... no
//
// "On a desktop" is the platform's answer (platform::system::desktop(): what the
// program was built for, or the setting ORBILO_DESKTOP).
//
//   if (app::onDesktop()) ExitApplication::appendButton(node);

namespace app {

// With the factory's system code and the platform's desktop answer.
bool onDesktop();
bool onDesktop(int operatingSystem, bool desktop);

}  // namespace app
