#pragma once
// The notebook pages on a headless 1600 x 900 stage at 72 dpi on the virtual clock: the
// application's own templates (uis/notepad and the common widgets it uses) and assets, the
// data layer with an HTTP client on the loop, and a real notebook server on 127.0.0.1.
//
// The server answers POST /api/<method> with the answer a test set for that method and
// GET /api/Course/GetErrorQuestionDetail?errorId=N with the detail set for N (State 0,
// "错题不存在", for an unknown one); it records every request (method, path, body or
// query) and serves the committed asset files as remote pictures under /media/ (404 for
// a name the assets lack). The storage directory is a fresh folder of the bed's.
//
// What reaches the stage of "pag2", "pag3", "pag6" to "pag9", "ntp1" to "ntp3" and "btn5"
// is written to heard(): "<type> <dataA> <dataB>".

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TestHttpServer.h"
#include "platform/system/Trace.h"
#include "support/TempDir.h"

namespace notebook_test {

using Json = nlohmann::ordered_json;

// {"State":1,"Data":data,"Message":""}
Json ok(const Json& data);
// A notebook entry as the list methods send it.
Json entry(int errorId, const std::string& createTime, const std::string& name = "数学 / 第一章 / 第一节",
           const std::string& picture = "");
// {"Item":[...],"TotalCount":n}
Json items(const std::vector<Json>& entries);
// The detail of an entry with one correct option of A to D (A, unless told).
Json detail(int errorId, int practiceNumber = 1, const std::string& correct = "A");

struct Request {
    std::string method;  // "GET" or "POST"
    std::string path;    // below /api/
    std::string body;    // the POST body, or the GET query ("errorId=17")
};

class NotebookServer {
public:
    NotebookServer();

    std::string apiURL() const { return http_.url("/api/"); }
    // A committed asset file as a remote picture ("material/notepad/open/Button@2x.png").
    std::string media(const std::string& assetFile) const { return http_.url("/media/" + assetFile); }

    void answer(const std::string& path, const Json& answer);
    void detail(int errorId, const Json& answer);
    std::vector<Request> requests() const;
    std::vector<Request> requests(const std::string& path) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> answers_;
    std::map<std::string, std::string> details_;
    std::vector<Request> seen_;
    nettest::TestHttpServer http_;
};

class NotebookBed {
public:
    static constexpr platform::Millis WATCHDOG_MS = 5000;

    NotebookBed();
    ~NotebookBed();
    NotebookBed(const NotebookBed&) = delete;
    NotebookBed& operator=(const NotebookBed&) = delete;

    // Instantiates a template by name under the document.
    orvex::ui::elements::element::Element* open(std::string_view name);
    // The first element of that name under `root` (the document by default), as a T.
    template <class T = orvex::ui::elements::element::Element>
    T* find(std::string_view name, const orvex::ui::elements::element::Element* root = nullptr) const {
        const auto* from = root ? root : document;
        return from ? dynamic_cast<T*>(from->findChildDeeply(name)) : nullptr;
    }

    // A press and release in the middle of the object.
    void click(const platform::display::DisplayObject* object);
    // Turns of the loop (a brief wait for sockets, then one frame) until done() or the
    // real-time limit.
    bool runUntil(const std::function<bool()>& done, platform::Millis limit = WATCHDOG_MS);
    // Until no server call is in flight and nothing more arrives for a few frames.
    bool settle();

    std::vector<std::string> heard() { return std::exchange(log_, {}); }
    bool traced(std::string_view line) const;

    // A storage directory of the bed's own (the practice results' journals go there).
    test::TempDir storage;
    test::ScopedEnv storageSetting{"ORBILO_STORAGE_DIR", storage.path().string()};
    NotebookServer server;
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    platform::net::HttpClient client{loop};
    platform::assets::AssetLibrary assets;
    orvex::ui::elements::document::Document* document = nullptr;
    std::vector<std::string> traces;

private:
    platform::system::TraceSink previousSink_;
    std::vector<platform::display::ListenerId> listeners_;
    std::vector<std::string> log_;
};

}  // namespace notebook_test
