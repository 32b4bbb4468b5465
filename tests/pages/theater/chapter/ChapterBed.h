#pragma once
// The chapter panel on a headless 1600 x 900 stage (72 dpi, virtual clock): the
// application's own templates of uis/theater/chapter, a document that declares the
// theater's three providers, a page "page" holding the panel "chapter" (at x -900 as the
// theater places it), a lesson server on 127.0.0.1 behind the API base URL, an HTTP
// client, and a download director of its own in a temporary storage folder.
//
//   chapter_test::ChapterBed bed;
//   bed.setTopics({topic(11, "Unit$Lesson", 120, 30)}); bed.setPlayXml(11, "<t>...</t>");
//   bed.open();                       // the page turns in; rows built
//   bed.clickOn(bed.row(1));          // real pointer input
//   bed.heard -> {"thtr1 a1", ...}

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/Element.h"
#include "pages/download/director/Director.h"
#include "pages/download/loadTask/FileLoader.h"
#include "pages/theater/chapter/Chapter.h"
#include "pages/theater/chapter/table/Table.h"
#include "pages/theater/data/TopicTable.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TestHttpServer.h"
#include "platform/system/Trace.h"
#include "support/TempDir.h"

namespace chapter_test {

using Json = nlohmann::ordered_json;

// One entry of TopicInfoList.
Json topic(int id, const std::string& name, int totalTime = 120, int studiedTime = 0);
// Data of Course/GetCourseDetail.
Json courseDetail(const std::string& name = "数学", int planTime = 5400, int studiedTime = 1800);

class ChapterBed {
public:
    using Element = orvex::ui::elements::element::Element;
    static constexpr int COURSE = 5;

    ChapterBed();
    ~ChapterBed();
    ChapterBed(const ChapterBed&) = delete;
    ChapterBed& operator=(const ChapterBed&) = delete;

    void setDetail(const Json& detail);
    void setTopics(const Json& topics);
    void setPlayXml(int topicID, const std::string& xml);
    // The topic's play XML is refused from now on: an answer of that State and Message.
    void refusePlayXml(int topicID, int state, const std::string& message);
    // Serves size bytes at /v/<name> from now on (before: 404).
    void serveVideo(const std::string& name, std::size_t size);
    std::string videoURL(const std::string& name) const { return http.url("/v/" + name); }
    // Bodies of the requests to Course/<method>, in order.
    std::vector<std::string> requests(const std::string& method);

    // The course open in the theater (ConfigData.currentCourseID).
    void setCourse(int id);
    // Builds the page with the panel (a page built before goes) and turns it in; waits
    // until the answers are in.
    void open();
    // A grip click and the 21 frames of the motion.
    void openPanel();
    pages::theater::chapter::Chapter* chapter() const;
    pages::theater::chapter::table::Table* table() const;
    pages::theater::data::TopicTable& topics() const;

    // The clip at index i of the list and its element (null while not created).
    Element* row(int i) const;
    double rowY(int i) const;
    // "<kind> <x> <name>" of every row: kind topic, folder, section, challenge.
    std::vector<std::string> rows() const;
    // The text of a row's label.
    std::string label(int i, const std::string& name) const;
    // The text of the message popup on screen ("" when none).
    std::string popupText() const;

    // A press and release at the middle of the element, in stage coordinates.
    void clickOn(platform::display::DisplayObject* object);
    void frames(int n) { loop.runFrames(n); }
    bool runUntil(const std::function<bool()>& done);
    // Until no call is in flight, then a few frames for answers from the cache.
    bool settle();
    // Sends a bubbling event from the document, as the player would.
    void sendFromDocument(const std::string& type, const orvex::Value& dataA = {});

    // "type dataA" of what reaches the stage, for the types listened to.
    void listen(std::initializer_list<const char*> types);
    std::vector<std::string> heard;
    std::vector<std::string> traces;

private:
    // Read by the server's handlers on its threads: declared before the server, so they outlive it.
    std::mutex mutex_;
    Json detail_;
    Json topics_ = Json::array();
    std::map<int, std::string> playXml_;
    std::map<int, Json> refusals_;
    std::map<std::string, std::string> videos_;
    std::map<std::string, std::vector<std::string>> requests_;

public:
    test::TempDir storage;
    test::ScopedEnv storageEnv{"ORBILO_STORAGE_DIR", storage.path().string()};
    nettest::TestHttpServer http;
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    platform::net::HttpClient client{loop};
    platform::assets::AssetLibrary assets;
    pages::download::loadTask::FileLoader loader{storage.path()};
    pages::download::director::Director director{storage.path(), &loader};
    orvex::ui::elements::document::Document* document = nullptr;
    Element* page = nullptr;

private:
    static void resetTables();
    std::string answer(const std::string& method, const Json& request);

    platform::system::TraceSink previousSink_;
};

}  // namespace chapter_test
