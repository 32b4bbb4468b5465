/*
 * Runs the player and its controls on a headless stage against clips from a local HTTP server, and
 * keeps the events they send as a list tests can search. A test fills the shared topic table with
 * topic(), brings the player's stream to life with turnIn(), and then pumps the loop until the
 * events it waits for have arrived. The events gather in one growing list, so a test can note its
 * size before an action and search from that index. The factory, the table cache and the trace
 * sink belong to the whole process, which is why set-up and tear-down both reset them.
 */
#include "pages/theater/movie/TheaterStage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "common/popup/Popup.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/events/OVEvent.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/document/Document.h"
#include "pages/theater/data/ExampleTable.h"
#include "support/ApplicationBed.h"
#include "support/ApplicationTemplates.h"

namespace theater_test {

namespace stdfs = std::filesystem;

namespace {

// The player and its controls as the theater page places them.
constexpr const char* PLAYER_PAGE = R"(<Element name="page" x="0" y="0" width="100%" height="100%">
    <theater.sound.Board x="100%-50" y="50%-175"/>
    <theater.play.Board name="dashboard" x="0" y="100%-80"/>
    <theater.movie.Player name="player" x="0" y="0"/>
</Element>)";

// SetUp adds one stage listener for each of these types. A type missing here does not show up in
// `heard` unless listenToPlayer() covers it, so waiting for it would run into the watchdog.
const char* const RECORDED_EVENTS[] = {"thtr1",  "thtr2",  "thtr3",  "thtr4",  "thtr5",  "thtr6",  "thtr7",
                                       "thtr8",  "thtr9",  "thtr10", "thtr11", "thtr12", "thtr13", "thtr14",
                                       "thtr15", "thtr16", "thtr17", "thtr18", "thtr19", "thtr20", "thtr21",
                                       "thtr22", "thtr23", "thtr24", "thtr25", "exer1",  "sond3",  "sond4",
                                       "sond5",  "sond6",  "sond7",  "rdo1",   "plyt4",  "exma1",  "exma3"};

// The cache outlives a single test. Called at both ends of a test, this keeps topics and examples
// from leaking into the next one.
void forgetTheaterTables() {
    auto& cache = orvex::data::cache::DataCache::instance();
    for (const char* name :
         {pages::theater::data::TopicTable::NAME, pages::theater::data::ExampleTable::NAME})
        cache.destroyTable(name);
}

}  // namespace

void TheaterStage::SetUp() {
    // The sink captures this fixture, so the former one is kept and put back in TearDown, before
    // the fixture is gone.
    previousSink_ =
        platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    httplib::Server& server = http.server();
    // All three mounts serve the same folder. The clip is the same whatever the quality, and the
    // path prefix alone tells which quality was asked for.
    for (const char* mount : {"/q1", "/q2", "/q3"}) server.set_mount_point(mount, lessonclips::folder());
    // Runs on the server's threads, hence the lock. Returning Unhandled lets the request go on to
    // the mounts and the extra routes.
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(requestsMutex_);
        requests_.push_back(request.path);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    addRoutes(server);
    http.start();

    // The player's bed reaches no data provider.
    test::prepareApplicationStage(stage, loop, assets, test::DataProviders::Left);
    forgetTheaterTables();

    // Templates of an earlier test are dropped before new ones are added. A file added as
    // "test/Root.xml" is then asked for as "test.Root".
    auto& factory = orvex::factory::Factory::instance();
    factory.reset();
    test::addApplicationTemplates(factory);
    factory.addTemplate("test/Root.xml",
                        R"(<Document name="root" x="0" y="0" width="100%" height="100%" stage="1600,900"/>)");
    factory.addTemplate("test/TheaterPage.xml", PLAYER_PAGE);
    document = factory.createDocument("test.Root", &stage);
    ASSERT_NE(document, nullptr);
    page = factory.findTemplate("test.TheaterPage")->createElement(document);
    ASSERT_NE(page, nullptr);
    player = find<Player>("player");
    ASSERT_NE(player, nullptr);

    // Added after the page is built, so events sent during its creation are not in `heard`. The
    // ids are kept for TearDown.
    for (const char* type : RECORDED_EVENTS)
        listeners_.push_back(
            stage.addEventListener(type, [this](platform::display::Event& event) { record(event); }));
    listenToPlayer();
}

void TheaterStage::record(platform::display::Event& event) {
    if (auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event))
        heard.push_back({ov->type(), ov->dataA, ov->dataB, ov->dataC});
}

// These listeners hang on the player object itself, so they go with it. That is why revisit() has
// to call this again for the new player, while the stage listeners stay in place.
void TheaterStage::listenToPlayer() {
    for (const char* type : {"figr3", "figr4"})
        player->addEventListener(type, [this](platform::display::Event& event) { record(event); });
}

// Runs even when SetUp stopped at a failed assertion, so the document may still be null. The
// listeners go first, so that taking the document down records nothing more.
void TheaterStage::TearDown() {
    for (auto id : listeners_) stage.removeEventListener(id);
    if (document)
        document->removeFromStage();
    platform::display::DisplayObject::releaseDestroyed();
    orvex::factory::Factory::instance().reset();
    orvex::factory::Factory::setAssetLibrary(nullptr);
    forgetTheaterTables();
    platform::system::setTraceSink(previousSink_);
}

std::string TheaterStage::address(int quality, lessonclips::Lesson lesson) const {
    return http.url("/q" + std::to_string(quality) + "/" + lessonclips::fileName(lesson));
}

// Builds the play XML in memory and hands it to the parser of the current topic. With
// missingQuality 2, url1 and url3 keep their address and url2 names a file the server lacks; 0
// matches no quality, as the loop runs from 1 to 3. The missing file wins even over an explicit
// address.
void TheaterStage::topic(const std::vector<VideoSpec>& videos, int topicID) {
    auto* table = pages::theater::data::TopicTable::instance();
    ASSERT_NE(table, nullptr);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    list.push_back({{"TopicID", topicID},
                    {"TopicName", "Unit 1$Lesson 2"},
                    {"TopicStudiedTime", 0},
                    {"TopicTotalTime", 100}});
    table->parseTopics(list);
    auto current = table->findTopic(topicID);
    ASSERT_NE(current, nullptr);
    table->setCurrentTopic(current);
    pugi::xml_document xml;
    auto root = xml.append_child("root");
    for (const auto& video : videos) {
        auto movie = root.append_child("movie");
        movie.append_attribute("id") = video.ID.c_str();
        movie.append_attribute("name") = ("Part " + video.ID).c_str();
        movie.append_attribute("duration") = video.duration;
        for (int quality = 1; quality <= 3; ++quality) {
            std::string url = video.address.empty() ? address(quality, video.lesson) : video.address;
            if (quality == video.missingQuality)
                url = http.url("/q" + std::to_string(quality) + "/no-such-lesson.mp4");
            movie.append_attribute(("url" + std::to_string(quality)).c_str()) = url.c_str();
        }
        if (!video.captions.empty())
            movie.append_attribute("captions") = video.captions.c_str();
    }
    // The nodes are handles into `xml`, not copies, so the document has to live until
    // parseVideos() has returned.
    std::vector<pugi::xml_node> movies;
    for (auto movie : root.children("movie")) movies.push_back(movie);
    current->videos->parseVideos(movies);
}

// No frame runs between the event and the check, so the player has to create its stream while pag7
// is being handled.
void TheaterStage::turnIn() {
    page->sendEvent("pag7");
    ASSERT_NE(player->stream(), nullptr);
}

// Pointers a test took from the old page or player are stale afterwards. `heard` is not cleared,
// so events of the new visit are best searched from an index noted before the call.
void TheaterStage::revisit() {
    page->sendEvent("pag8");
    page->removeFromStage();
    platform::display::DisplayObject::releaseDestroyed();
    page = orvex::factory::Factory::instance().findTemplate("test.TheaterPage")->createElement(document);
    ASSERT_NE(page, nullptr);
    player = find<Player>("player");
    ASSERT_NE(player, nullptr);
    listenToPlayer();
}

void TheaterStage::send(const std::string& type, orvex::core::Value a, orvex::core::Value b) {
    auto* from = find("dashboard");
    ASSERT_NE(from, nullptr);
    from->sendEvent(type, true, std::move(a), std::move(b));
}

// The deadline is in real time, because the loop's own clock is virtual. done() is checked before
// the deadline: a condition that already holds returns true without running a frame.
bool TheaterStage::pump(const std::function<bool()>& done, platform::Millis realMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        loop.runFrames(1);
        loop.runOnce(2);
    }
    return true;
}

// The condition is never met, so this runs its full time, and the false that pump() then returns
// carries no meaning.
void TheaterStage::pumpFor(platform::Millis realMs) {
    pump([] { return false; }, realMs);
}

// With from 5 and n 2, two events of the type at index 5 or later are needed; those before it do
// not count.
bool TheaterStage::pumpUntilHeard(const std::string& type, std::size_t from, int n) {
    return pump([&] { return count(type, from) >= static_cast<std::size_t>(n); });
}

std::size_t TheaterStage::count(const std::string& type, std::size_t from) const {
    std::size_t n = 0;
    for (std::size_t i = from; i < heard.size(); ++i)
        if (heard[i].type == type)
            ++n;
    return n;
}

// The pointer leads into `heard`, which may move its elements when another event is recorded. Read
// it before pumping again.
const Heard* TheaterStage::first(const std::string& type, std::size_t from) const {
    for (std::size_t i = from; i < heard.size(); ++i)
        if (heard[i].type == type)
            return &heard[i];
    return nullptr;
}

const Heard* TheaterStage::last(const std::string& type) const {
    for (auto it = heard.rbegin(); it != heard.rend(); ++it)
        if (it->type == type)
            return &*it;
    return nullptr;
}

std::vector<std::string> TheaterStage::typesFrom(std::size_t from) const {
    std::vector<std::string> types;
    for (std::size_t i = from; i < heard.size(); ++i) types.push_back(heard[i].type);
    return types;
}

// Returns a copy made under the lock, since the server may add a path at any moment.
std::vector<std::string> TheaterStage::requestedPaths() const {
    std::lock_guard lock(requestsMutex_);
    return requests_;
}

// Aims at the centre in stage coordinates: bounds at 100, 200 with a size of 50 x 20 give a click
// at 125, 210.
void TheaterStage::click(const platform::display::DisplayObject* object) {
    ASSERT_NE(object, nullptr);
    const auto bounds = object->getBounds(&stage);
    stage.injectClick(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
}

std::string TheaterStage::popupText() const {
    if (!document)
        return {};
    auto* popup =
        dynamic_cast<common::popup::Popup*>(document->findChild(std::string(common::popup::Popup::NAME)));
    return popup ? popup->text() : std::string();
}

}  // namespace theater_test
