#include "pages/theater/page/TheaterFixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Reference.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/events/OVEvent.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Factory.h"
#include "orvex/net/Server.h"
#include "orvex/ui/controls/ControlsTestbed.h"
#include "pages/theater/data/ExampleTable.h"
#include "support/ApplicationTemplates.h"

namespace theater_page_test {

namespace stdfs = std::filesystem;

namespace {

// The parts of the theater that have tests of their own: stand-ins take their place.
bool isStoodIn(const std::string& relative) {
    for (const char* folder : {"theater/chapter/", "theater/movie/", "theater/play/", "theater/sound/",
                               "theater/example/", "theater/challenge/"})
        if (relative.rfind(folder, 0) == 0)
            return true;
    return false;
}

// Writes "<name> <data>" into madePages() when it is built.
class MadeRecorder : public orvex::ui::elements::element::Element {
public:
    MadeRecorder() { onFormatTemplate(this, &MadeRecorder::formatted); }

private:
    // dataA is read as the XML node, for its name attribute, and dataB as the data handed to the
    // element.
    void formatted(orvex::events::OVEvent& event) {
        madePages().push_back(std::string(event.dataA.xmlNode().attribute("name").value()) + " " +
                              event.dataB.describe());
    }
};

// A video b2 to start at 37.5 gives "thtr1 b2 from 37.5". A position of 0 or none gives "thtr1
// b2", and an event without data gives its type alone.
std::string heardLine(const orvex::events::OVEvent& event) {
    std::string line = event.type();
    if (!event.dataA.isNull()) {
        line += ' ';
        line += event.dataA.toText();
    }
    // Where the video is to start, when not at its beginning.
    if (!event.dataB.isNull() && event.dataB.toNumber() != 0)
        line += " from " + event.dataB.toText();
    return line;
}

}  // namespace

// One list for the whole process: the recorders are created by class name through the registry and
// know nothing of the fixture.
std::vector<std::string>& madePages() {
    static std::vector<std::string> pages;
    return pages;
}

// Called before and after each test, so neither topics nor settings pass from one to the next.
void TheaterFixture::resetTables() {
    auto& cache = orvex::data::cache::DataCache::instance();
    for (const char* name : {app::data::ConfigTable::NAME, pages::theater::data::TopicTable::NAME,
                             pages::theater::data::ExampleTable::NAME, "jos"})
        cache.destroyTable(name);
}

void TheaterFixture::SetUp() {
    previousSink_ =
        platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    made.clear();
    stage.setSize(1600, 900);
    stage.setDpi(72);
    // Off the frame grid's origin, so that the first runFrames() runs exactly its frames.
    loop.advance(platform::Loop::FRAME_PERIOD_MS + 1);
    app::Reference::registerClasses();
    auto& registry = orvex::factory::ClassRegistry::instance();
    // The class registry is not reset between tests, so the controls are registered just when
    // their tags are not there yet.
    if (!registry.isTag("Picture"))
        controls_test::registerControls();
    registry.add<MadeRecorder>("tests.theater.MadeRecorder");
    orvex::data::provider::ProviderBinding::install();
    orvex::factory::Factory::setAssetLibrary(&assets);
    resetTables();
    orvex::net::Server::URL(server.apiURL());

    auto& factory = orvex::factory::Factory::instance();
    factory.reset();
    test::addApplicationTemplates(factory, [](const std::string& relative) { return !isStoodIn(relative); });
    factory.addTemplate("theater/sound/Board.xml", R"(<Element width="50" height="350"/>)");
    factory.addTemplate("theater/play/Board.xml", R"(<Element width="100%" height="80"/>)");
    factory.addTemplate("theater/chapter/Chapter.xml", R"(<Element width="900" height="100%"/>)");
    factory.addTemplate("theater/movie/Player.xml", R"(<Element width="100%" height="100%"/>)");
    factory.addTemplate("theater/example/Example.xml",
                        R"(<Element name="example" x="0" y="0" width="100%" height="100%"
                                    extend="tests.theater.MadeRecorder"/>)");
    factory.addTemplate("theater/challenge/Challenge.xml",
                        R"(<Element name="challenge" x="0" y="0" width="100%" height="100%"
                                    extend="tests.theater.MadeRecorder"/>)");
    factory.addTemplate("test/Root.xml",
                        R"(<Document name="root" x="0" y="0" width="100%" height="100%" stage="1600,900"/>)");
    document = factory.createDocument("test.Root", &stage);
    ASSERT_NE(document, nullptr);
    // Both types go into the same list, so its order is the order in which the events reached the
    // stage.
    for (const char* type : {"thtr1", "pag3"}) {
        listeners_.push_back(stage.addEventListener(type, [this](platform::display::Event& event) {
            if (auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event))
                heard.push_back(heardLine(*ov));
        }));
    }
}

void TheaterFixture::TearDown() {
    for (auto id : listeners_) stage.removeEventListener(id);
    // Lets requests under way finish while the page and the tables still exist. The listeners are
    // already gone, so nothing that happens here is added to `heard`.
    settle();
    if (document)
        document->removeFromStage();
    platform::display::DisplayObject::releaseDestroyed();
    orvex::factory::Factory::instance().reset();
    orvex::factory::Factory::setAssetLibrary(nullptr);
    resetTables();
    platform::system::setTraceSink(previousSink_);
}

// Looked up anew on each call, so that a test which has destroyed the table gets the new one.
app::data::ConfigData& TheaterFixture::config() {
    return *orvex::data::cache::DataCache::instance()
                .getTable<app::data::ConfigTable>(app::data::ConfigTable::NAME)
                ->getConfig();
}

pages::theater::data::TopicTable& TheaterFixture::topics() {
    return *pages::theater::data::TopicTable::instance();
}

// Returns null for an unknown template, after noting the failure; turnIn() then stops on the null
// page.
TheaterFixture::Element* TheaterFixture::open(const std::string& templateName) {
    auto* source = orvex::factory::Factory::instance().findTemplate(templateName);
    EXPECT_NE(source, nullptr) << templateName;
    return source ? source->createElement(document) : nullptr;
}

TheaterFixture::Element* TheaterFixture::openTheater() {
    // Set before the page is created, so that the page finds its course from the start.
    config().currentCourseID = COURSE;
    return open("theater.Page");
}

void TheaterFixture::turnIn(Element* page) {
    ASSERT_NE(page, nullptr);
    page->sendEvent("pag7", true, std::string("theater.Page"));
}

bool TheaterFixture::runUntil(const std::function<bool()>& done) {
    // Answers come over real sockets; cached answers and fades on the frames of the
    // virtual clock: both move on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WATCHDOG_MS);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        loop.runOnce(2);
        loop.runFrames(1);
    }
    return true;
}

bool TheaterFixture::idle() const {
    return !orvex::data::provider::DataProviderAdapter::instance().hasJSON();
}

bool TheaterFixture::waitForRequests(const std::string& path, std::size_t count) {
    // The count alone is not enough: the server logs a request before its answer has been handled
    // here. The count covers the whole test, so after earlier requests a caller has to add to it.
    return runUntil([&] { return idle() && server.requests(path).size() >= count; });
}

bool TheaterFixture::settle() {
    auto idle = [this] { return this->idle(); };
    // A cached answer comes a frame or two later and may ask for more.
    for (int round = 0; round < 10; ++round) {
        // Each round waits for idle, runs three frames and looks again. If a cached answer has set
        // off another request by then, the next round waits for that one; after ten such rounds it
        // gives up and returns false.
        if (!runUntil(idle))
            return false;
        loop.runFrames(3);
        if (idle())
            return true;
    }
    return false;
}

void TheaterFixture::serveTwoTopics(const std::string& courseName) {
    server.setCourse(courseName);
    // Tests rely on the order: topic 11 with a1 is where a course starts when there is no usable
    // last viewing, and b1 is the first video of topic 12.
    server.setTopics(Json::parse(R"([
        {"TopicID": 11, "TopicName": "Unit 1$Lesson 1", "TopicStudiedTime": 0, "TopicTotalTime": 120},
        {"TopicID": 12, "TopicName": "Unit 1$Lesson 2", "TopicStudiedTime": 0, "TopicTotalTime": 120}
    ])"));
    server.setPlayXml(11, R"(<topic><movie id="a1" name="Part A" duration="60"/>
                                     <movie id="a2" name="Part B" duration="60"/></topic>)");
    server.setPlayXml(12, R"(<topic><movie id="b1" name="Part A" duration="60"/>
                                     <movie id="b2" name="Part B" duration="60"/></topic>)");
}

std::string TheaterFixture::tracesJoined() const {
    std::string all;
    // A newline ends each trace, so a search for a message does not match across two of them.
    for (const auto& line : traces) all += line + "\n";
    return all;
}

}  // namespace theater_page_test
