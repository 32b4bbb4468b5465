#pragma once
// Facts about the machine and the application, and the few global actions.

#include <string>

#include "platform/Result.h"

namespace platform::system {

// "Linux 6.1.0-18-amd64 x86_64" (system, release, machine from uname); on
// Windows it starts with "Windows", on Android with "Android".
std::string osDescription();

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
