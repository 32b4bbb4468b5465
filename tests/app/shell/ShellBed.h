#pragma once
// What the shell's tests share (the popup, loading, page and update tests too):
// a virtual-clock loop with a 1600 x 900 stage, the process's factory with the
// shell's own templates from uis/ and test pages of the tests' own, the committed
// assets, the data layer, captured traces, a log of the events that reach the
// stage, and an application root of the real chain whose operating system a
// test chooses.
//
//   shell_test::ShellBed bed;
//   bed.addPage("test.A");
//   auto* root = bed.makeRoot();
//   root->sendEvent("pag1", true, "test.A");
//   bed.loop.runFrames(21);

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/VersionChecker.h"
#include "orvex/events/OVEvent.h"
#include "orvex/factory/Factory.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Trace.h"

namespace shell_test {

// The application root of the tests: the real levels, with the operating-system
// code, the desktop answer and the running version chosen by the test.
class TestRoot : public app::VersionChecker {
public:
    static inline int os = 0;
    static inline bool onDesktop = false;
    static inline std::string version = "1.0.0";

protected:
    int operatingSystem() const override { return os; }
    bool desktop() const override { return onDesktop; }
    std::string ownVersion() const override { return version; }
};

class ShellBed {
public:
    ShellBed();
    ~ShellBed();
    ShellBed(const ShellBed&) = delete;
    ShellBed& operator=(const ShellBed&) = delete;

    // A full-stage page named after the last part of `name` ("test.A" -> "A") with a
    // 100 x 50 button "go" at 10, 10.
    void addPage(const std::string& name);
    // Makes the root "app.App" of the application's own template on the stage.
    TestRoot* makeRoot();
    TestRoot* root() const;

    // Logs "<type> <origin name> <dataA> <dataB>" (empty parts left out) for the
    // events of these types that reach the stage.
    void listen(const std::vector<std::string>& types);
    std::vector<std::string> heard();
    bool traced(std::string_view line) const;

    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    platform::net::HttpClient http{loop};
    platform::assets::AssetLibrary assets;
    orvex::factory::Factory& factory;
    std::vector<std::string> traces;

private:
    void addFile(const std::string& relative);

    platform::system::TraceSink previousSink_;
    std::vector<std::string> log_;
};

}  // namespace shell_test
