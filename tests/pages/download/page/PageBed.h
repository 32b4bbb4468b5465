#pragma once
// The download page on a headless 1600 x 900 stage (72 dpi, virtual clock): the
// application's templates of uis/download and the choosers, a course server and video
// server on 127.0.0.1 behind the API base URL, an HTTP client, and a download director
// of its own in a temporary storage folder.
//
//   download_page_test::PageBed bed;
//   auto task = bed.addTask(7, 1, "数学$第一章", {grade, subject, version});
//   bed.open();                          // the page is built and its answers are in
//   bed.clickOn(bed.card(0)->findChild("pin"));
//   bed.clickOn(bed.button("start_tasks"));

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/Element.h"
#include "pages/download/Page.h"
#include "pages/download/director/Director.h"
#include "pages/download/loadTask/FileLoader.h"
#include "pages/download/table/Card.h"
#include "pages/download/table/Copy.h"
#include "pages/download/table/Table.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TestHttpServer.h"
#include "platform/system/Trace.h"
#include "support/TempDir.h"

namespace download_page_test {

using Json = nlohmann::ordered_json;
using pages::download::loadTask::LoadingTask;

class PageBed {
public:
    using Element = orvex::ui::elements::element::Element;

    PageBed();
    ~PageBed();
    PageBed(const PageBed&) = delete;
    PageBed& operator=(const PageBed&) = delete;

    // A task made as the copy button makes it after a course of that grade, subject and
    // version was opened; one video per address given.
    std::shared_ptr<LoadingTask> addTask(int courseID, int topicID, const std::string& path,
                                         LoadingTask::Course course = {},
                                         const std::vector<std::string>& videos = {});
    // Serves size bytes at /v/<name> (before: 404).
    void serveVideo(const std::string& name, std::size_t size);
    std::string videoURL(const std::string& name) const { return http.url("/v/" + name); }
    // Bodies of the requests to Course/GetCourse, in order.
    std::vector<std::string> courseRequests();

    // Builds the page (one built before goes) and waits until its answers are in.
    void open();
    pages::download::Page* page() const;
    pages::download::table::Table* table() const;
    Element* button(const std::string& name) const;
    // The card element of clip i (null while not created).
    pages::download::table::Card* card(int i) const;
    pages::download::table::Copy* copy(int i) const;
    double cardY(int i) const;
    std::string label(int i, const std::string& name) const;
    // Whether the pin of card i shows itself ticked.
    bool ticked(int i) const;
    // The topic ids of the listed clips, in order.
    std::vector<int> listed() const;

    // A choice of a chooser, as the drop table reports it.
    void choose(const std::string& chooser, const std::string& index);
    void clickOn(platform::display::DisplayObject* object);
    void frames(int n) { loop.runFrames(n); }
    bool runUntil(const std::function<bool()>& done) { return loop.runUntil(done, 5000); }
    bool settle();

    std::vector<std::string> heard;  // "pag2 <template>" and "pag3" that reach the stage
    std::vector<std::string> traces;

private:
    // Read by the server's handlers on its threads: declared before the server, so they outlive it.
    std::mutex mutex_;
    std::map<std::string, std::string> videos_;
    std::vector<std::string> courseRequests_;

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
    Element* built = nullptr;

private:
    LoadingTask::Course course_;
    platform::system::TraceSink previousSink_;
};

}  // namespace download_page_test
