#pragma once
// What the exercise, challenge and worked-example tests share: a 1600 x 900 stage at
// 72 dpi on the virtual clock, the application's own templates (uis/) and assets, the
// data layer with an HTTP client on the loop, and a real lesson server on 127.0.0.1
// that answers every POST /api/<method> with the answer a test set for that method
// (recording each request) and serves the committed asset files as remote pictures
// under /media/ (a name the assets lack gives 404).
//
//   exercising_test::LessonBed bed;
//   bed.server.answer("Course/GetClassChallengeQuestion", ok({{"ExerciseDetailList", ...}}));
//   auto* sheet = bed.create("theater.challenge.Challenge", bed.document, 7);
//   bed.runUntil([&] { return ...; });
//   bed.click(sheet->findChildDeeply("A"));

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvex/core/Value.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Trace.h"

namespace httplib {
class Server;
}

namespace exercising_test {

using Json = nlohmann::ordered_json;
using Attributes = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// {"State": 1, "Data": data, "Message": ""}
Json ok(const Json& data);

struct Request {
    std::string path;  // below /api/
    Json body;
};

class LessonServer {
public:
    LessonServer();
    ~LessonServer();
    LessonServer(const LessonServer&) = delete;
    LessonServer& operator=(const LessonServer&) = delete;

    std::string apiURL() const;
    // The address of a committed asset file served as a remote picture
    // ("material/exercising/button/Sac@2x.png").
    std::string media(const std::string& assetFile) const;

    // The address of a worked-example page: every name under /pages/ is served one small
    // picture, and the names fetched are recorded (decoded), in order.
    std::string page(const std::string& name) const;
    std::vector<std::string> fetched() const;

    void answer(const std::string& path, const Json& answer);
    std::vector<Request> requests(const std::string& path) const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> answers_;
    std::vector<Request> seen_;
    std::vector<std::string> fetched_;
};

class LessonBed {
public:
    static constexpr platform::Millis WATCHDOG_MS = 5000;

    LessonBed();
    ~LessonBed();
    LessonBed(const LessonBed&) = delete;
    LessonBed& operator=(const LessonBed&) = delete;

    // Instantiates a template by name with a few attributes merged onto its root.
    orvex::ui::elements::element::Element* create(std::string_view name, platform::display::Container* parent,
                                                  const orvex::Value& data = {}, Attributes attributes = {});
    // Adds a template from text; returns its name.
    std::string addTemplate(std::string_view xml);

    // A press and release in the middle of the object.
    void click(const platform::display::DisplayObject* object);
    // Turns of the loop, each waiting briefly for sockets and then running one frame (so the
    // virtual clock moves a frame a turn), until done() or the real-time limit.
    bool runUntil(const std::function<bool()>& done, platform::Millis limit = WATCHDOG_MS);
    // Until no server call is in flight.
    bool settle();

    // Logs "<type> <dataA> <dataB>" (empty and object slots left out) for the events of
    // these types that reach the stage.
    void listen(std::initializer_list<std::string_view> types);
    std::vector<std::string> heard() { return std::exchange(log_, {}); }
    // The text of the popup on the document ("" when none) and whether it is the striking one.
    std::string popupText() const;
    bool popupStriking() const;

    LessonServer server;
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    platform::net::HttpClient client{loop};
    platform::assets::AssetLibrary assets;
    orvex::ui::elements::document::Document* document = nullptr;
    std::vector<std::string> traces;

private:
    platform::system::TraceSink previousSink_;
    std::vector<std::string> log_;
    int templates_ = 0;
};

}  // namespace exercising_test
