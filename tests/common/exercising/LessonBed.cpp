/*
 * Puts up a complete environment for a test, with a local HTTP server on its own thread, and a
 * stage and loop that the test turns by hand. Requests made by the application are recorded and
 * answered from a map that tests fill, both guarded by a mutex because server threads and the test
 * share them. The factory, the cache, the global state and the trace sink belong to the whole
 * process, so the bed resets them both when it starts and when it ends. A test creates elements,
 * clicks them, turns the loop until a condition holds and then reads the event log.
 */
#include "common/exercising/LessonBed.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "app/GlobalState.h"
#include "app/Reference.h"
#include "app/data/ConfigTable.h"
#include "common/popup/Popup.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/events/OVEvent.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Factory.h"
#include "orvex/net/Server.h"
#include "orvex/ui/controls/ControlsTestbed.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "support/ApplicationBed.h"
#include "support/ApplicationTemplates.h"

namespace exercising_test {

namespace stdfs = std::filesystem;

namespace {

}  // namespace

Json ok(const Json& data) {
    Json answer;
    answer["State"] = 1;
    answer["Data"] = data;
    answer["Message"] = "";
    return answer;
}

LessonServer::LessonServer() : server_(std::make_unique<httplib::Server>()) {
    // A connection closes after one request, so no server thread is kept waiting on an idle client
    // when the server is stopped.
    server_->set_keep_alive_max_count(1);
    server_->Post(R"(/api/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string path = request.matches[1];
        std::lock_guard lock(mutex_);
        // The request is recorded before an answer is looked up, so one that ends in 404 is seen
        // by requests() too. A body that is not JSON is stored as a discarded value instead of
        // throwing.
        seen_.push_back({path, Json::parse(request.body, nullptr, false)});
        auto found = answers_.find(path);
        if (found == answers_.end()) {
            response.status = 404;
            return;
        }
        response.set_content(found->second, "application/json");
    });
    // Any picture of a worked example: the same small page for every name.
    server_->Get(R"(/pages/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        {
            // The lock covers the record alone; the file is read after it is released.
            std::lock_guard lock(mutex_);
            fetched_.push_back(request.matches[1]);
        }
        response.set_content(test::readFile(stdfs::path(ORBILO_SOURCE_DIR) / "assets/material/example/button/Next@2x.png"),
                             "image/png");
    });
    server_->Get(R"(/media/(.*))", [](const httplib::Request& request, httplib::Response& response) {
        const stdfs::path file = stdfs::path(ORBILO_SOURCE_DIR) / "assets" / std::string(request.matches[1]);
        if (std::string(request.matches[1]).find("..") != std::string::npos || !stdfs::is_regular_file(file)) {
            response.status = 404;
            return;
        }
        response.set_content(test::readFile(file), "image/png");
    });
    // The system picks a free port, and binding happens before the thread starts, so port_ is
    // fixed before a URL is built. The constructor then waits until the server runs, since stop()
    // has no effect on a server that is not yet running and the join would not end.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LessonServer::~LessonServer() {
    // Stopping makes the listening call return, which lets the join finish; a thread still
    // joinable at destruction would end the process.
    server_->stop();
    thread_.join();
}

std::string LessonServer::apiURL() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/api/";
}

std::string LessonServer::media(const std::string& assetFile) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/media/" + assetFile;
}

std::string LessonServer::page(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/pages/" + name;
}

std::vector<std::string> LessonServer::fetched() const {
    std::lock_guard lock(mutex_);
    return fetched_;
}

void LessonServer::answer(const std::string& path, const Json& answer) {
    std::lock_guard lock(mutex_);
    // Stored as text, so later changes to the caller's value have no effect. A second answer for
    // the same path replaces the first.
    answers_[path] = answer.dump();
}

std::vector<Request> LessonServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<Request> found;
    for (const auto& seen : seen_)
        if (seen.path == path)
            found.push_back(seen);
    return found;
}

LessonBed::LessonBed() : assets(std::string(ORBILO_SOURCE_DIR) + "/assets") {
    // The previous sink is kept so that the destructor can put it back.
    previousSink_ =
        platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    test::prepareApplicationStage(stage, loop, assets);
    orvex::net::Server::URL(server.apiURL());
    app::GlobalState::instance().clear();
    auto& cache = orvex::data::cache::DataCache::instance();
    // These tables outlive a bed, so rows left by an earlier test are dropped before this one
    // starts.
    for (const char* name : {app::data::ConfigTable::NAME, "tpc", "exm", "jos"}) cache.destroyTable(name);

    auto& factory = orvex::factory::Factory::instance();
    factory.reset();
    test::addApplicationTemplates(factory);
    factory.addTemplate("test/Root.xml", R"(<Document name="root" x="0" y="0" width="100%" height="100%" stage="1600,900">
            <Data name="getCourseDetail" method="Course/GetCourseDetail"/>
            <Data name="getTopicXml" method="Course/GetVideoPlayXml"/>
        </Document>)");
    document = factory.createDocument("test.Root", &stage);
    // A fatal assertion cannot be used in a constructor, so a missing document is reported here
    // and the test goes on with null.
    EXPECT_NE(document, nullptr);
}

LessonBed::~LessonBed() {
    // Calls in flight are given time to finish while the stage and document still exist. The wait
    // has a limit, so a call that hangs cannot block the teardown.
    settle();
    stage.removeChildren();
    platform::display::DisplayObject::releaseDestroyed();
    orvex::factory::Factory::instance().reset();
    // The library is a member of this bed, so the factory must let go of it before it is
    // destroyed.
    orvex::factory::Factory::setAssetLibrary(nullptr);
    app::GlobalState::instance().clear();
    auto& cache = orvex::data::cache::DataCache::instance();
    for (const char* name : {app::data::ConfigTable::NAME, "tpc", "exm", "jos"}) cache.destroyTable(name);
    // The installed sink captures this bed and writes into its traces, so it must not outlast it.
    platform::system::setTraceSink(previousSink_);
}

orvex::ui::elements::element::Element* LessonBed::create(std::string_view name, platform::display::Container* parent,
                                                         const orvex::Value& data, Attributes attributes) {
    auto* source = orvex::factory::Factory::instance().findTemplate(name);
    EXPECT_NE(source, nullptr) << name;
    if (!source)
        return nullptr;
    // The attributes travel on a temporary node that lives until this function returns. The views
    // are copied into strings because pugixml needs text ending in a null.
    pugi::xml_document holder;
    auto extension = holder.append_child("Extension");
    for (const auto& [key, value] : attributes)
        extension.append_attribute(std::string(key).c_str()) = std::string(value).c_str();
    return source->createElement(parent, data, extension);
}

std::string LessonBed::addTemplate(std::string_view xml) {
    // The counter keeps names apart within one bed; the factory is reset for each bed, so starting
    // again at T1 causes no clash.
    const std::string url = "test/T" + std::to_string(++templates_) + ".xml";
    return orvex::factory::Factory::instance().addTemplate(url, xml).name();
}

void LessonBed::click(const platform::display::DisplayObject* object) {
    // Being fatal, this leaves click() but not the calling test, which continues without the
    // click.
    ASSERT_NE(object, nullptr);
    // The click goes to a point on the stage, not to the object itself, so something covering its
    // middle would receive it instead.
    const auto bounds = object->getBounds(&stage);
    stage.injectClick(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
}

bool LessonBed::runUntil(const std::function<bool()>& done, platform::Millis limit) {
    // The limit is measured in real time because the loop's clock is virtual and advances just by
    // the frames run here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        loop.runOnce(2);
        // The sockets may have fulfilled the condition already; then no further frame is run, so
        // the virtual clock and the animations stay where they were.
        if (!done())
            loop.runFrames(1);
    }
    return true;
}

bool LessonBed::settle() {
    return runUntil([] { return !orvex::data::provider::DataProviderAdapter::instance().hasJSON(); });
}

void LessonBed::listen(std::initializer_list<std::string_view> types) {
    for (auto type : types)
        stage.addEventListener(std::string(type), [this](platform::display::Event& event) {
            auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event);
            if (!ov)
                return;
            std::string line = ov->type();
            // An empty slot leaves no mark: a line such as "type 5" does not tell whether the 5
            // came from dataA or dataB.
            for (const auto* slot : {&ov->dataA, &ov->dataB})
                if (!slot->isNull() && slot->kind() != orvex::Value::Kind::Object) {
                    line += ' ';
                    line += slot->toText();
                }
            log_.push_back(line);
        });
}

std::string LessonBed::popupText() const {
    auto* popup = document ? dynamic_cast<common::popup::Popup*>(
                                 document->findChild(std::string(common::popup::Popup::NAME)))
                           : nullptr;
    return popup ? popup->text() : std::string();
}

bool LessonBed::popupStriking() const {
    auto* popup = document ? document->findChild(std::string(common::popup::Popup::NAME)) : nullptr;
    if (!popup)
        return false;
    // The striking popup is recognised by the background picture in its child "0"; without that
    // child the answer is false.
    auto* bar = dynamic_cast<orvex::ui::elements::picture::Picture*>(popup->findChild("0"));
    return bar && bar->getProperty("content") == "common.prompt.Background2";
}

}  // namespace exercising_test
