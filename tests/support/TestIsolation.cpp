/*
 * Hooks into the test runner to keep one test's leftovers away from the next. The constructor
 * binds the long-lived singletons to a folder; each test's start records a baseline of server
 * calls, and its end first reports and drops pending work, then clears the process-wide settings.
 * The check works on the singletons as the test left them, so it has to run before the reset.
 */
#include "support/TestIsolation.h"

#include <string>
#include <string_view>

#include "app/GlobalState.h"
#include "app/data/ConfigTable.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/data/JSONTable.h"
#include "orvex/factory/Factory.h"
#include "orvex/net/Server.h"
#include "orvex/ui/elements/element/DataBindedSprite.h"
#include "orvex/ui/elements/picture/LoadingQueue.h"
#include "pages/download/VolumeChecker.h"
#include "pages/download/director/Director.h"
#include "pages/download/loadTask/FileLoader.h"
#include "pages/download/table/CardCreator.h"
#include "pages/login/data/LogTable.h"
#include "pages/theater/chapter/table/copy/Copy.h"
#include "pages/theater/data/ExampleTable.h"
#include "pages/theater/data/TopicTable.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/EventDispatcher.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Trace.h"
#include "platform/window/Window.h"
#include "support/TempDir.h"

namespace test {

namespace {

using pages::download::director::Director;
using pages::download::loadTask::FileLoader;

}  // namespace

TestIsolation::TestIsolation(const std::filesystem::path& storage) {
    // The variable is set just for this constructor, so both singletons must be touched before it
    // returns.
    ScopedEnv env("ORBILO_STORAGE_DIR", storage.string());
    Director::instance();
    FileLoader::instance().folder();  // the loader looks its folder up once
}

void TestIsolation::OnTestStart(const ::testing::TestInfo&) {
    callsInFlightAtStart_ = orvex::data::provider::DataProviderAdapter::instance().inFlightCount();
}

// Listeners get end events in reverse order of installation. This one is appended after the
// default printer, so it runs first and its failures still count in the printed result.
void TestIsolation::OnTestEnd(const ::testing::TestInfo&) {
    checkNothingPending();
    resetProcessState();
}

void TestIsolation::checkNothingPending() {
    // NOTE: a call in flight cannot be taken out of the list from here; counting from the
    // test's start keeps an earlier test's leftover from failing this one.
    const std::size_t calls = orvex::data::provider::DataProviderAdapter::instance().inFlightCount();
    // With 1 call in flight at the start and 3 now, the test is blamed for 2.
    if (calls > callsInFlightAtStart_)
        ADD_FAILURE() << "the test left " << calls - callsInFlightAtStart_
                      << " server call(s) in flight: wait for the answers before its loop and HTTP client go";

    auto& pictures = orvex::ui::elements::picture::LoadingQueue::instance();
    if (pictures.active() || pictures.waitingCount() > 0)
        ADD_FAILURE() << "the test left a picture loading and " << pictures.waitingCount() << " waiting";
    // Asks again after each removal, because another picture may be active by then; the guard ends
    // the loop after 1000 rounds even if one stays active.
    for (int guard = 0; pictures.active() && guard < 1000; ++guard)
        pictures.remove(pictures.active()->target());

    auto& videos = FileLoader::instance();
    if (!videos.isIdle() || !videos.queue().empty())
        ADD_FAILURE() << "the test left a video downloading and " << videos.queue().size() << " queued";
    while (!videos.queue().empty()) videos.removeVideo(videos.queue().front());
    // The queue is emptied first, so no queued video is left to take the place of the current one.
    if (auto current = videos.current())
        videos.removeVideo(current);

    auto& director = Director::instance();
    // The loop below takes the front task until none is left, so it relies on deleteTask removing
    // that task from tasks().
    if (!director.tasks().empty())
        ADD_FAILURE() << "the test left " << director.tasks().size()
                      << " task(s) in the application's director";
    while (!director.tasks().empty()) director.deleteTask(director.tasks().front());

    // The loop, the HTTP client and the window are only reported here, not destroyed.
    if (platform::Loop::current())
        ADD_FAILURE() << "the test left a loop alive";
    if (platform::net::HttpClient::current())
        ADD_FAILURE() << "the test left an HTTP client alive";
    if (platform::window::Window::current())
        ADD_FAILURE() << "the test left a window open";
    // One call does both jobs: it clears the sink and returns the one that was set, which is empty
    // when the test cleaned up.
    if (platform::system::setTraceSink({}))
        ADD_FAILURE() << "the test left its trace sink in place";
}

void TestIsolation::resetProcessState() {
    orvex::ui::elements::element::DataBindedSprite::setDataBinding(nullptr);
    auto& tables = orvex::data::cache::DataCache::instance();
    // Tables are destroyed by name, so a new table that lives as long as the process has to be
    // added to this list.
    for (std::string_view name :
         {orvex::data::provider::data::JSONTable::NAME, std::string_view(app::data::ConfigTable::NAME),
          std::string_view(pages::theater::data::TopicTable::NAME),
          std::string_view(pages::theater::data::ExampleTable::NAME),
          std::string_view(pages::login::data::LogTable::NAME)})
        tables.destroyTable(std::string(name));
    app::GlobalState::instance().clear();
    orvex::net::Server::URL("");
    orvex::net::Server::removeToken();
    orvex::factory::Factory::instance().reset();
    orvex::factory::Factory::setAssetLibrary(nullptr);
    // These hooks are static and outlive the test, so a director or source that belonged to it
    // must not stay set.
    pages::theater::chapter::table::copy::Copy::setDirector(nullptr);
    pages::download::table::CardCreator::setDirector(nullptr);
    pages::download::VolumeChecker::setSpaceSource(nullptr);
    platform::display::EventDispatcher::setDispatchObserver({});
    // Comes last, so that display objects destroyed by the resets above are released as well.
    platform::display::DisplayObject::releaseDestroyed();
}

}  // namespace test
