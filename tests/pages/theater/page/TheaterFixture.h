#pragma once
// The theater page on a headless stage: a virtual-clock loop, the application's own
// templates (uis/ of the source tree) with small stand-ins for the panels, boards, player,
// example and challenge (each tested on its own), a document made by the factory, an
// HTTP client on the loop and a real lesson server on 127.0.0.1 behind the base URL; the
// storage directory is a fresh temporary folder and the tables start empty.
//
// What reaches the stage is written to `heard`: "thtr1 <video>", "pag3". `made` lists the
// stand-ins of the example and challenge pages as they are built: "<template> <data>".

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/data/ConfigTable.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/Element.h"
#include "pages/theater/data/TopicTable.h"
#include "pages/theater/page/TheaterServer.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Trace.h"
#include "support/TempDir.h"

namespace theater_page_test {

// The example and challenge stand-ins built so far: "<template> <data>".
std::vector<std::string>& madePages();

class TheaterFixture : public ::testing::Test {
protected:
    using Element = orvex::ui::elements::element::Element;
    using Json = nlohmann::ordered_json;

    static constexpr platform::Millis WATCHDOG_MS = 5000;
    static constexpr int COURSE = 5;

    void SetUp() override;
    void TearDown() override;

    app::data::ConfigData& config();
    pages::theater::data::TopicTable& topics();

    // Instantiates the template under the document.
    Element* open(const std::string& templateName);
    // The theater page, with the course being studied; not yet turned in.
    Element* openTheater();
    // What the page turner sends once the page is in place.
    void turnIn(Element* page);
    template <class T = Element>
    T* find(const std::string& name, Element* root = nullptr) const {
        Element* from = root ? root : document;
        return from ? dynamic_cast<T*>(from->findChildDeeply(name)) : nullptr;
    }

    // Runs the loop and a frame at a time until done (false after WATCHDOG_MS of real time).
    bool runUntil(const std::function<bool()>& done);
    // Until no server call is in flight and the path has had `count` requests.
    bool waitForRequests(const std::string& path, std::size_t count);
    // Until no server call is in flight (and the deferred cache answers are delivered).
    bool settle();
    // No server call is in flight.
    bool idle() const;

    // Two topics: 11 "Unit 1$Lesson 1" with videos a1, a2; 12 "Unit 1$Lesson 2" with b1, b2.
    void serveTwoTopics(const std::string& courseName = "Maths");
    std::string tracesJoined() const;

    test::TempDir storage;
    test::ScopedEnv storageEnv{"ORBILO_STORAGE_DIR", storage.path().string()};
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    platform::net::HttpClient client{loop};
    platform::assets::AssetLibrary assets{std::string(ORBILO_SOURCE_DIR) + "/assets"};
    TheaterServer server;
    orvex::ui::elements::document::Document* document = nullptr;
    std::vector<std::string> heard;
    std::vector<std::string> traces;
    std::vector<std::string>& made = madePages();

private:
    static void resetTables();

    platform::system::TraceSink previousSink_;
    std::vector<platform::display::ListenerId> listeners_;
};

}  // namespace theater_page_test
