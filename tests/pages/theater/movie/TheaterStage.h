#pragma once
// The theater's player and controls on a headless stage: a virtual-clock loop, the
// application's templates and assets, a document of 1600 x 900 at 72 dots per inch
// (Factory.PIXEL 1), and a page holding the volume board, the dashboard and the player as
// the theater page places them. Lesson clips are served from 127.0.0.1 at /q1/, /q2/ and
// /q3/ (one mount each, byte ranges included), so that a request shows its quality.
//
// Every video, sound, challenge and control event that reaches the stage is recorded in
// `heard`, figr3 and figr4 (sent on the player) too.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "orvex/core/Value.h"
#include "orvex/ui/elements/element/Element.h"
#include "pages/theater/data/TopicTable.h"
#include "pages/theater/movie/LessonClips.h"
#include "pages/theater/movie/Player.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/net/TestHttpServer.h"
#include "platform/system/Trace.h"
#include "support/TempDir.h"

namespace orvex::ui::elements::document {
class Document;
}

namespace theater_test {

struct Heard {
    std::string type;
    orvex::core::Value a, b, c;
};

struct VideoSpec {
    std::string ID;
    lessonclips::Lesson lesson = lessonclips::Lesson::Short;
    int duration = 2;
    // Instead of the clip: this address for every quality.
    std::string address;
    // This quality (1 to 3) names a file the server does not have.
    int missingQuality = 0;
    // The address of its captions ("": none).
    std::string captions;
};

class TheaterStage : public ::testing::Test {
protected:
    using Element = orvex::ui::elements::element::Element;
    using Player = pages::theater::movie::Player;

    static constexpr platform::Millis WATCHDOG_MS = 20000;

    void SetUp() override;
    void TearDown() override;

    // Registers extra routes before the server starts; call from a test's SetUp override
    // before TheaterStage::SetUp, or rely on the defaults.
    virtual void addRoutes(httplib::Server&) {}

    // The current topic (ID 7) with these videos, parsed from a video play XML.
    void topic(const std::vector<VideoSpec>& videos, int topicID = 7);
    std::string address(int quality, lessonclips::Lesson lesson) const;

    // The page has turned in: the player creates its stream.
    void turnIn();
    // The page turns out and a new one takes its place, as on the next visit of the theater;
    // the topic table keeps what the last visit left in it.
    void revisit();
    // A request or notification as if sent by a control inside the page (bubbling).
    void send(const std::string& type, orvex::core::Value a = {}, orvex::core::Value b = {});

    // Frames (16 ms of virtual time each) and real waits for the stream, until done().
    bool pump(const std::function<bool()>& done, platform::Millis realMs = WATCHDOG_MS);
    // Frames for `realMs` of real time.
    void pumpFor(platform::Millis realMs);
    // Until the n-th (from 1) event of that type has been heard since index `from`.
    bool pumpUntilHeard(const std::string& type, std::size_t from = 0, int n = 1);

    std::size_t count(const std::string& type, std::size_t from = 0) const;
    // The first event of that type at or after `from`, or null.
    const Heard* first(const std::string& type, std::size_t from = 0) const;
    const Heard* last(const std::string& type) const;
    std::vector<std::string> typesFrom(std::size_t from) const;
    std::vector<std::string> requestedPaths() const;

    template <class T = Element>
    T* find(const std::string& name) const {
        return dynamic_cast<T*>(page ? page->findChildDeeply(name) : nullptr);
    }
    void click(const platform::display::DisplayObject* object);
    // The text of the popup on screen ("" when none).
    std::string popupText() const;

private:
    // Read by the server's handlers on its threads: declared before the server, so they outlive it.
    mutable std::mutex requestsMutex_;
    std::vector<std::string> requests_;

protected:
    test::TempDir storage;
    test::ScopedEnv storageEnv{"ORBILO_STORAGE_DIR", storage.path().string()};
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    platform::assets::AssetLibrary assets{std::string(ORBILO_SOURCE_DIR) + "/assets"};
    nettest::TestHttpServer http;
    orvex::ui::elements::document::Document* document = nullptr;
    Element* page = nullptr;
    Player* player = nullptr;
    std::vector<Heard> heard;
    std::vector<std::string> traces;

private:
    void record(platform::display::Event& event);
    void listenToPlayer();

    platform::system::TraceSink previousSink_;
    std::vector<platform::display::ListenerId> listeners_;
};

}  // namespace theater_test
