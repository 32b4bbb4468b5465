/*
 * Runs notebook pages on a real stage against a local HTTP server whose answers the tests choose.
 * The server files JSON by path or entry number and records the API requests; its handlers run on
 * other threads, so they share a mutex with the tests. The bed points the application at that
 * server, loads the real templates, and logs chosen events and the trace lines. Tests set answers
 * first, then open a page and drive it with runUntil() or settle(), which give the sockets real
 * time and the stage virtual frames. The state used is global to the process, so it is reset at
 * both ends.
 */
#include "pages/notepad/NotebookBed.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/GlobalState.h"
#include "app/Reference.h"
#include "app/data/ConfigTable.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/events/OVEvent.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Factory.h"
#include "orvex/net/Server.h"
#include "orvex/ui/controls/ControlsTestbed.h"
#include "support/ApplicationBed.h"

namespace notebook_test {

namespace {

namespace stdfs = std::filesystem;

// The bytes are kept as they are, since pictures are read this way too. A file that cannot be
// opened gives an empty text.
std::string readFile(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The application's own templates of the notebook and of the widgets it uses, as the
// factory would load them.
void addTemplates(orvex::factory::Factory& factory) {
    const stdfs::path uis = stdfs::path(ORBILO_SOURCE_DIR) / "uis";
    for (const char* folder : {"common/courseTable", "common/dropTable", "common/exercising", "common/popup", "notepad"}) {
        std::vector<stdfs::path> files;
        for (const auto& file : stdfs::directory_iterator(uis / folder))
            if (file.is_regular_file() && file.path().extension() == ".xml")
                files.push_back(file.path());
        // A directory is listed in no fixed order; sorting makes the templates load in the same
        // order on every machine.
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            factory.addTemplate(std::string(folder) + "/" + file.filename().string(), readFile(file));
    }
}

// The global state and the cached tables outlive a single test, so the bed clears them both when
// it is built and when it goes.
void resetState() {
    app::GlobalState::instance().clear();
    auto& cache = orvex::data::cache::DataCache::instance();
    for (const char* name : {app::data::ConfigTable::NAME, "jos"}) cache.destroyTable(name);
}

// Gives a line such as "pag2 theater.Page 1": the type, then the two data values. Null values and
// objects are left out without a mark, so a line with one value does not tell which slot held it.
std::string describe(const orvex::events::OVEvent& event) {
    std::string line = event.type();
    for (const auto* slot : {&event.dataA, &event.dataB})
        if (!slot->isNull() && slot->kind() != orvex::Value::Kind::Object) {
            line += ' ';
            line += slot->toText();
        }
    return line;
}

}  // namespace

Json ok(const Json& data) {
    Json answer;
    answer["State"] = 1;
    answer["Data"] = data;
    answer["Message"] = "";
    return answer;
}

Json entry(int errorId, const std::string& createTime, const std::string& name, const std::string& picture) {
    Json e;
    e["ErrorId"] = errorId;
    e["CreateTime"] = createTime;
    e["Name"] = name;
    e["QuestionContent"] = picture;
    return e;
}

// The list is made an array before the loop, so no entries give [] and not null.
Json items(const std::vector<Json>& entries) {
    Json data;
    data["Item"] = Json::array();
    for (const auto& e : entries) data["Item"].push_back(e);
    data["TotalCount"] = entries.size();
    return data;
}

// The result is already wrapped by ok(). The option whose letter equals correct is marked as the
// answer; another text marks none. The topic number follows the entry, for example 30 + 17 = 47.
Json detail(int errorId, int practiceNumber, const std::string& correct) {
    Json d;
    d["ErrorId"] = errorId;
    d["Name"] = "数学 / 第一章 / 第" + std::to_string(errorId) + "节";
    d["CreateTime"] = "2015-08-20";
    d["PracticeNumber"] = practiceNumber;
    d["PracticeTime"] = "2015-08-21 09:00";
    d["QuestionTypeText"] = "单选题";
    d["QuestionLevelText"] = "难度：中等";
    d["QuestionContent"] = "";
    d["Options"] = Json::array();
    for (const char* letter : {"A", "B", "C", "D"}) {
        Json option;
        option["OptionContent"] = letter;
        option["IsAnswer"] = correct == letter;
        d["Options"].push_back(option);
    }
    d["QuestionResult"] = "";
    d["QuestionAnalyze"] = "";
    d["CourseId"] = 3;
    d["TopicId"] = 30 + errorId;
    return ok(d);
}

NotebookServer::NotebookServer() {
    auto& server = http_.server();
    // Posted calls are answered by path. A path without a set answer still succeeds with null
    // data, so a test needs to set just the answers it cares about.
    server.Post(R"(/api/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string path = request.matches[1];
        seen_.push_back({"POST", path, request.body});
        auto found = answers_.find(path);
        response.set_content(found != answers_.end() ? found->second : R"({"State":1,"Data":null,"Message":""})",
                             "application/json");
    });
    server.Get(R"(/api/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string path = request.matches[1];
        std::string query;
        // The query is put together again from the parsed parameters, so that a GET can be checked
        // as text in the same field that holds a POST's body.
        for (const auto& [key, value] : request.params) {
            if (!query.empty())
                query += '&';
            query += key + "=" + value;
        }
        seen_.push_back({"GET", path, query});
        // A GET is answered by its errorId alone, whatever its path. A missing or unknown number
        // gives the refusal with State 0.
        auto found = details_.find(request.get_param_value("errorId"));
        response.set_content(found != details_.end() ? found->second
                                                     : R"({"State":0,"Data":null,"Message":"错题不存在"})",
                             "application/json");
    });
    // Pictures come straight from the assets folder. These requests are not recorded, and as no
    // shared member is touched the mutex is not needed.
    server.Get(R"(/media/(.*))", [](const httplib::Request& request, httplib::Response& response) {
        const stdfs::path file = stdfs::path(ORBILO_SOURCE_DIR) / "assets" / std::string(request.matches[1]);
        if (!stdfs::is_regular_file(file)) {
            response.status = 404;
            return;
        }
        response.set_content(readFile(file), "image/png");
    });
    // The handlers are in place before the server starts, so no request can arrive ahead of them.
    http_.start();
}

// A later answer for the same path replaces the earlier one, and requests that come after it get
// the new text.
void NotebookServer::answer(const std::string& path, const Json& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = answer.dump();
}

void NotebookServer::detail(int errorId, const Json& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The number is stored as text because the handler looks it up by the text of the query
    // parameter.
    details_[std::to_string(errorId)] = answer.dump();
}

// The caller gets a copy made under the lock and can walk through it while the server goes on
// recording.
std::vector<Request> NotebookServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

std::vector<Request> NotebookServer::requests(const std::string& path) const {
    std::vector<Request> found;
    // The lock is taken inside requests(); holding it here as well would lock the same mutex twice
    // on one thread.
    for (const auto& request : requests())
        if (request.path == path)
            found.push_back(request);
    return found;
}

NotebookBed::NotebookBed() : assets(std::string(ORBILO_SOURCE_DIR) + "/assets") {
    // The sink is set first, so that the traces of the setup are caught too. The previous one is
    // kept for the destructor, as this one refers to the bed.
    previousSink_ = platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    test::prepareApplicationStage(stage, loop, assets);
    resetState();
    orvex::net::Server::URL(server.apiURL());
    orvex::net::Server::removeToken();

    auto& factory = orvex::factory::Factory::instance();
    // Templates left by an earlier test go before the new ones are added; the root document, which
    // fills a stage of 1600 by 900, then becomes the parent of the pages that open() makes.
    factory.reset();
    addTemplates(factory);
    factory.addTemplate("test/Root.xml",
                        R"(<Document name="root" x="0" y="0" width="100%" height="100%" stage="1600,900"/>)");
    document = factory.createDocument("test.Root", &stage);
    // The listeners sit on the stage and log these types alone, so heard() says nothing about
    // events of another type.
    for (const char* type : {"pag2", "pag3", "pag6", "pag7", "pag8", "pag9", "ntp1", "ntp2", "ntp3", "btn5"}) {
        listeners_.push_back(stage.addEventListener(type, [this](platform::display::Event& event) {
            if (auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event))
                log_.push_back(describe(*ov));
        }));
    }
}

NotebookBed::~NotebookBed() {
    for (auto id : listeners_) stage.removeEventListener(id);
    // Requests in flight are given time to end while the stage and the server still exist, so that
    // a late reply does not meet half-destroyed pages. The elements go next, and then the factory
    // they came from.
    runUntil([] { return !orvex::data::provider::DataProviderAdapter::instance().hasJSON(); });
    stage.removeChildren();
    platform::display::DisplayObject::releaseDestroyed();
    orvex::factory::Factory::instance().reset();
    // The asset library belongs to this bed, so the factory must not keep pointing at it.
    orvex::factory::Factory::setAssetLibrary(nullptr);
    resetState();
    platform::system::setTraceSink(previousSink_);
}

// An unknown template or a missing root document gives null, which the tests check for.
orvex::ui::elements::element::Element* NotebookBed::open(std::string_view name) {
    auto* source = orvex::factory::Factory::instance().findTemplate(name);
    return source && document ? source->createElement(document, {}, {}) : nullptr;
}

void NotebookBed::click(const platform::display::DisplayObject* object) {
    // A failed ASSERT leaves this helper and not the calling test, which goes on without the
    // click.
    ASSERT_NE(object, nullptr);
    const auto bounds = object->getBounds(&stage);
    stage.injectClick(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
}

// The limit counts real time, while the frames run on the virtual clock. A condition that already
// holds returns at once, and one met in the last turn still counts, because it is checked before
// the deadline.
bool NotebookBed::runUntil(const std::function<bool()>& done, platform::Millis limit) {
    // Each turn waits briefly for sockets, then runs one frame on the virtual clock, so that
    // slides and fades move while the server answers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        loop.runOnce(2);
        // The second check stops the frame when the socket turn has already met the condition, so
        // the caller sees the state at that moment.
        if (!done())
            loop.runFrames(1);
    }
    return true;
}

bool NotebookBed::settle() {
    if (!runUntil([] { return !orvex::data::provider::DataProviderAdapter::instance().hasJSON(); }))
        return false;
    // The last reply may start work that takes effect in a later frame, so three more frames run
    // before the test looks.
    loop.runFrames(3);
    return true;
}

// The whole line has to match; a part of one does not count.
bool NotebookBed::traced(std::string_view line) const {
    return std::find(traces.begin(), traces.end(), line) != traces.end();
}

}  // namespace notebook_test
