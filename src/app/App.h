#pragma once
// The class of the application's root element (template app.App, a "Document"
// node with extend="app.App"). The root's class is a chain of application
// levels, each adding one concern on top of the framework's Document:
//
//   App -> VersionChecker -> PageTurner -> PromptPopper -> Document
//
// App itself adds nothing that any other part relies on; the levels below it
// slot in by changing the one base class named here.

#include <string_view>

#include "app/VersionChecker.h"

namespace app {

class App : public VersionChecker {
public:
    // The dotted name the template's extend attribute uses.
    static constexpr std::string_view NAME = "app.App";

    App();
    ~App() override;
};

}  // namespace app
