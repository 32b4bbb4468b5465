#pragma once
// Facts about the machine and the application, and the few global actions.

#include <string>

#include "platform/Result.h"

namespace platform::system {

// The setting that replaces the system's own description (the User-Agent and
// the factory's system code both read osDescription()).
inline constexpr const char* OS_DESCRIPTION_SETTING = "ORBILO_OS_DESCRIPTION";
// The setting that says whether this is a desktop: "1" yes, "0" no.
inline constexpr const char* DESKTOP_SETTING = "ORBILO_DESKTOP";

// ORBILO_OS_DESCRIPTION when set and not empty, exactly as given; else
// "Linux 6.1.0-18-amd64 x86_64" (system, release, machine from uname); on
// Windows it starts with "Windows", on Android with "Android".
std::string osDescription();
// The system's own description, whatever the setting says.
std::string systemOsDescription();

// Whether the program runs on a desktop computer (a window among others, a
// keyboard, a package installer) rather than a phone or tablet: ORBILO_DESKTOP
// when set ("0" or "false" no, anything else yes), else what the program was
// built for: Android and iOS builds no, every other build yes.
bool desktop();
// What the build alone says.
bool builtForDesktop();

// Dots per inch of the screen of the current window (headless: its set value;
// 96 when nothing better is known).
double screenDpi();

// versionNumber of application.xml in the application directory.
Result<std::string> applicationVersion();
// The same, read from a given descriptor file.
Result<std::string> readVersionNumber(const std::string& applicationXmlPath);

// Ends the program through the loop: the current turn finishes, then run() returns `code`.
void exit(int code = 0);

// Keeps the display from sleeping (on by default while a window is open).
void setKeepAwake(bool keepAwake);
bool keepAwake();

void setFullscreen(bool fullscreen);
bool fullscreen();
void toggleFullscreen();

// The system clipboard (an in-process one when there is no window).
std::string clipboardText();
void setClipboardText(const std::string& utf8);

}  // namespace platform::system
