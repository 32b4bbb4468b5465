#include "Portal.h"

#include "app/GlobalState.h"
#include "app/Reference.h"
#include "app/record/Uploader.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/factory/Factory.h"
#include "orvex/net/Server.h"
#include "pages/download/director/Director.h"
#include "platform/WeakRef.h"
#include "platform/system/Settings.h"
#include "platform/system/System.h"
#include "platform/window/Window.h"

using orvex::factory::Factory;
using pages::download::director::Director;

namespace {

// A new download task takes the course last opened from the global state.
Director::LoadingTask::Course currentCourse() {
    const auto& state = app::GlobalState::instance();
    Director::LoadingTask::Course course;
    if (const auto& version = state.get(Portal::CURRENT_VERSION); !version.isNull())
        course.version = version.toText();
    course.gradeID = int(state.get(Portal::CURRENT_GRADE).toInt());
    course.subjectID = int(state.get(Portal::CURRENT_SUBJECT).toInt());
    return course;
}

}  // namespace

Portal::Portal() : Portal(Startup{}) {}

Portal::Portal(Startup startup) : startup_(std::move(startup)) {
    if (!startup_.factory)
        startup_.factory = &Factory::instance();
    if (!startup_.director)
        startup_.director = &Director::instance();
    if (!startup_.configureWindow)
        startup_.configureWindow = &Portal::configurePlatformWindow;

    orvex::net::Server::URL(apiURL());
    app::Reference::registerClasses();
    orvex::data::provider::ProviderBinding::install();
    startup_.director->setCourseSource(&currentCourse);
    // Study records of earlier runs go once their pupil signs in and the server answers.
    app::record::Uploader::instance().start();

    addEventListener(platform::display::Event::ADDED_TO_STAGE, this, &Portal::addedToStage);
}

Portal::~Portal() = default;

std::string Portal::apiURL() {
    return platform::system::setting(platform::system::Setting::ApiUrl)
        .value_or(std::string(DEFAULT_API_URL));
}

orvex::ui::elements::document::Document* Portal::document() const {
    return created_ ? startup_.factory->document() : nullptr;
}

void Portal::addedToStage(platform::display::Event& event) {
    if (event.target() != this || started_)
        return;
    started_ = true;
    startup_.configureWindow();

    // The completions may come after this object is gone (the stage closed first).
    platform::WeakRef<Portal> self(this);
    Factory& factory = *startup_.factory;
    factory.setDirectory(Factory::applicationTemplates());
    factory.loadSources([self] {
        if (Portal* portal = self.get())
            portal->loadCompleted(Load::Templates);
    });
    startup_.director->loadTasks([self] {
        if (Portal* portal = self.get())
            portal->loadCompleted(Load::Tasks);
    });
}

void Portal::loadCompleted(Load load) {
    (load == Load::Templates ? templatesReported_ : tasksReported_) = true;
    // NOTE: "not loading" alone is not enough: an empty template folder never
    // starts loading and never reports, and then no screen may be made.
    if (created_ || !templatesReported_ || !tasksReported_)
        return;
    if (startup_.factory->isLoading() || startup_.director->isLoading())
        return;
    auto* root = stage();
    if (!root)
        return;
    created_ = true;
    startup_.factory->createDocument(ROOT_TEMPLATE, root);
}

void Portal::configurePlatformWindow() {
    // Full-screen is the platform's default; a window opened windowed on purpose
    // (development) or headless stays so.
    if (auto* window = platform::window::Window::current();
        window && window->mode() == platform::window::WindowMode::Fullscreen)
        window->setFullscreen(true);
    platform::system::setKeepAwake(true);
}
