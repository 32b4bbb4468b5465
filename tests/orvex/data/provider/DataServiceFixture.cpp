/*
 * Sets up and clears the process-wide state that the data service tests share: factory, response
 * cache, base URL and login token. SetUp builds a document on the stage and turns lock, unlock and
 * error events into lines of `log`; the helpers create elements from template text, bind logging
 * callbacks and run the loop until a condition holds. TearDown first stops the logging, then lets
 * open calls end before it removes the document and resets the factory.
 */
#include "orvex/data/provider/DataServiceFixture.h"

#include <algorithm>

#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/events/OVEvent.h"
#include "orvex/factory/Factory.h"
#include "orvex/factory/Reference.h"
#include "orvex/net/Server.h"

namespace orvex_test {

namespace {

std::string originName(const orvex::events::OVEvent& event) {
    // An event may carry no origin; "?" keeps the line's word positions intact.
    const auto* origin = event.origin();
    return origin ? origin->name() : std::string("?");
}

}  // namespace

void DataServiceFixture::SetUp() {
    orvex::factory::Reference::registerClasses();
    orvex::data::provider::ProviderBinding::install();
    auto& factory = orvex::factory::Factory::instance();
    factory.reset();
    // The response cache lives as long as the process: each test starts with none.
    orvex::data::cache::DataCache::instance().destroyTable("jos");
    // Has to be set for each test, since each fixture starts its own server on a free port.
    orvex::net::Server::URL(api.apiURL());
    orvex::net::Server::removeToken();
    stage.setSize(1600, 900);
    factory.addTemplate("test/Root.xml",
                        R"(<Document x="" y="" width="" height="" stage="1600,900" name="root"/>)");
    document = factory.createDocument("test.Root", &stage);
    ASSERT_NE(document, nullptr);
    for (const char* type : {"dat1", "dat2", "nterr1"}) {
        // The ids are kept because the listeners capture this fixture and must be off the stage
        // before it goes away. Events that are not an OVEvent are ignored.
        listeners_.push_back(stage.addEventListener(type, [this](platform::display::Event& e) {
            auto* event = dynamic_cast<orvex::events::OVEvent*>(&e);
            if (event) {
                log.push_back(event->type() + " " + originName(*event) + " " + event->dataA.toText() + " " +
                              event->dataB.toText());
            }
        }));
    }
}

void DataServiceFixture::TearDown() {
    // Done before the drain below, so that late unlocks and errors are no longer logged.
    for (auto id : listeners_) {
        stage.removeEventListener(id);
    }
    // Whatever a failed test left in flight must not reach the next one.
    runUntil([] { return !orvex::data::provider::DataProviderAdapter::instance().hasJSON(); });
    // Still null if SetUp failed before the document was made.
    if (document) {
        document->removeFromStage();
    }
    orvex::factory::Factory::instance().reset();
    orvex::net::Server::removeToken();
}

std::string DataServiceFixture::name(const std::string& base) const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name are both included: name("a") in test T of suite S gives a_S_T.
    return base + "_" + info->test_suite_name() + "_" + info->name();
}

DataServiceFixture::Element* DataServiceFixture::create(const std::string& templateName,
                                                        const std::string& xml) {
    auto& factory = orvex::factory::Factory::instance();
    // A known name keeps its first text and `xml` is ignored, so a second call makes another
    // element of the same template. A new name such as test.element.page is stored as
    // test/element/page.xml.
    if (!factory.findTemplate(templateName)) {
        std::string url = templateName;
        std::replace(url.begin(), url.end(), '.', '/');
        factory.addTemplate(url + ".xml", xml);
    }
    return factory.findTemplate(templateName)->createElement(document);
}

DataServiceFixture::Element* DataServiceFixture::element(const std::string& elementName,
                                                         const std::string& dataTags) {
    return create("test.element." + elementName, R"(<Element x="0" y="0" width="10" height="10" name=")" +
                                                     elementName + "\">" + dataTags + "</Element>");
}

orvex::data::provider::Callback DataServiceFixture::logger(const std::string& who) {
    return [this, who](const Answer& answer, const std::string&) {
        // A null answer is logged as "none" instead of being dereferenced.
        log.push_back("call " + who + " " + (answer ? answer->dump() : std::string("none")));
    };
}

void DataServiceFixture::bind(Element* target, const std::string& provider) {
    target->bindDataInput(provider, logger(target->name()));
}

bool DataServiceFixture::runUntil(const std::function<bool()>& done) {
    // False means that WATCHDOG_MS ran out first, so callers should assert the result.
    return loop.runUntil(done, WATCHDOG_MS);
}

bool DataServiceFixture::settle(std::size_t entries) {
    return runUntil([&] {
        // `entries` is a lower bound on the whole log since it was last cleared. The in-flight
        // test alone could pass before the last callback has written its line.
        return !orvex::data::provider::DataProviderAdapter::instance().hasJSON() && log.size() >= entries;
    });
}

std::size_t DataServiceFixture::count(const std::string& prefix) const {
    // rfind with position 0 matches only at the start of a line, so "call" counts callback lines
    // and not a "call" further in.
    return static_cast<std::size_t>(std::count_if(
        log.begin(), log.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

std::string DataServiceFixture::joined() const {
    std::string all;
    for (const auto& line : log) {
        all += line + "\n";
    }
    return all;
}

}  // namespace orvex_test
