#pragma once
// The program's entry object: the first object placed on the display root.
//
//   Construction ...... sets the API base URL (the API address setting: ORBILO_API_URL,
//                       else api_url of orbilo.conf; default http://127.0.0.1:8080/api/),
//                       registers the application's
//                       classes and installs the data layer, then waits to be
//                       placed into the display tree.
//   On the stage ...... configures the window (full-screen unless the window was
//                       opened otherwise on purpose, kept awake; no key handled, so
//                       every key keeps the platform's meaning), then starts the two
//                       start-up loads with one join: every template under uis/ of
//                       the application directory, and the saved download tasks.
//   Join .............. once both loads have reported completion and neither is
//                       loading, the root template app.App is instantiated on the
//                       display root, once. A load that never reports (an empty
//                       template folder) keeps the join waiting: no screen.
//
// It also names the process-wide global state keys (the values live in
// app::GlobalState); the numbering skips 7.

#include <functional>
#include <string>
#include <string_view>

#include "platform/display/Container.h"
#include "platform/display/Event.h"
#include "platform/system/Settings.h"

namespace orvex::factory {
class Factory;
}
namespace orvex::ui::elements::document {
class Document;
}
namespace pages::download::director {
class Director;
}

class Portal : public platform::display::Container {
public:
    // Global state keys (app::GlobalState).
    static constexpr std::string_view RUNNING_MODE = "gb1";     // running-mode number
    static constexpr std::string_view CURRENT_VERSION = "gb2";  // textbook version of the course last opened
    static constexpr std::string_view CURRENT_GRADE = "gb3";    // its grade
    static constexpr std::string_view CURRENT_SUBJECT = "gb4";  // its subject
    static constexpr std::string_view CURRENT_QUESTIONS = "gb5";       // the question records worked through
    static constexpr std::string_view CURRENT_QUESTION_INDEX = "gb6";  // index into gb5 of the one shown
    static constexpr std::string_view SETUP_URL = "gb8";               // address of the installer to fetch
    static constexpr std::string_view SETUP_VERSION = "gb9";           // version of the announced release
    static constexpr std::string_view CURRENT_COURSE = "gb10";         // the course record last opened

    static constexpr std::string_view ROOT_TEMPLATE = "app.App";
    static constexpr const char* API_URL_SETTING = platform::system::API_URL_SETTING;
    static constexpr std::string_view DEFAULT_API_URL = "http://127.0.0.1:8080/api/";

    // What start-up works with. The defaults are the process's own: the factory,
    // the download director and the platform window.
    struct Startup {
        orvex::factory::Factory* factory = nullptr;
        pages::download::director::Director* director = nullptr;
        std::function<void()> configureWindow;
    };

    Portal();
    explicit Portal(Startup startup);
    ~Portal() override;

    // The API base URL setting as it is now.
    static std::string apiURL();

    // The application's root element, once the join created it.
    orvex::ui::elements::document::Document* document() const;
    bool documentCreated() const { return created_; }

private:
    enum class Load { Templates, Tasks };

    void addedToStage(platform::display::Event& event);
    void loadCompleted(Load load);
    static void configurePlatformWindow();

    Startup startup_;
    bool started_ = false;
    bool templatesReported_ = false;
    bool tasksReported_ = false;
    bool created_ = false;
};
