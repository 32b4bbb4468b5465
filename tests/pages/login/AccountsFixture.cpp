/*
 * Prepares a stage, a document and process-wide services for one test of the accounts pages, and
 * puts them back afterwards. SetUp() points the application's server calls at the local account
 * server and listens on the stage for page and login events. The helpers then act as a user would,
 * through clicks and text injected into the stage, and run the loop until the server has answered.
 * TearDown() first lets open calls finish, then takes down the document, and removes stored
 * passwords while the login history can still tell whose they are.
 */
#include "pages/login/AccountsFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Reference.h"
#include "app/data/ConfigTable.h"
#include "common/popup/Popup.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/data/cache/ZlibCodec.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/events/OVEvent.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Factory.h"
#include "orvex/net/Server.h"
#include "orvex/ui/controls/ControlsTestbed.h"
#include "orvex/ui/elements/document/Document.h"
#include "pages/login/data/LogTable.h"
#include "platform/secrets/CredentialStore.h"
#include "support/ApplicationBed.h"
#include "support/ApplicationTemplates.h"

namespace accounts_test {

namespace stdfs = std::filesystem;

namespace {

// Null slots are left out, so an event without data is its type alone ("pag3"), while one with
// both slots filled reads like "pag2 library.Page 1".
std::string describe(const orvex::events::OVEvent& event) {
    std::string line = event.type();
    for (const auto* slot : {&event.dataA, &event.dataB})
        if (!slot->isNull()) {
            line += ' ';
            line += slot->toText();
        }
    return line;
}

}  // namespace

// The cache is a single instance that outlives a test, so the tables are dropped both before and
// after each one.
void AccountsFixture::resetTables() {
    auto& cache = orvex::data::cache::DataCache::instance();
    for (const char* name : {pages::login::data::LogTable::NAME, app::data::ConfigTable::NAME, "jos"})
        cache.destroyTable(name);
}

void AccountsFixture::SetUp() {
    // The sink captures this fixture, so the previous one is kept for TearDown() to put back
    // before the fixture dies.
    previousSink_ =
        platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    test::prepareApplicationStage(stage, loop, assets);
    resetTables();
    orvex::net::Server::URL(server.apiURL());
    // The token is static state: one left by an earlier test would add an Authorization header to
    // calls made before any login.
    orvex::net::Server::removeToken();

    auto& factory = orvex::factory::Factory::instance();
    // Clears what an earlier test registered before the templates are added. A template added as
    // "test/Root.xml" is then asked for as "test.Root".
    factory.reset();
    test::addApplicationTemplates(factory);
    factory.addTemplate("test/Root.xml",
                        R"(<Document name="root" x="0" y="0" width="100%" height="100%" stage="1600,900"/>)");
    document = factory.createDocument("test.Root", &stage);
    ASSERT_NE(document, nullptr);
    for (const char* type : {"pag2", "pag3", "lgn1", "lgn2", "lgn3"}) {
        // The listener captures this fixture, so its ID is kept and TearDown() can remove it from
        // the stage.
        listeners_.push_back(stage.addEventListener(type, [this](platform::display::Event& event) {
            if (auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event))
                heard.push_back(describe(*ov));
        }));
    }
}

void AccountsFixture::TearDown() {
    for (auto id : listeners_) stage.removeEventListener(id);
    // An answer still under way could otherwise arrive while the document it belongs to is being
    // taken down.
    runUntil([] { return !orvex::data::provider::DataProviderAdapter::instance().hasJSON(); });
    // Null when SetUp() stopped before or at its assertion; googletest calls TearDown() even then.
    if (document)
        document->removeFromStage();
    platform::display::DisplayObject::releaseDestroyed();
    orvex::factory::Factory::instance().reset();
    orvex::factory::Factory::setAssetLibrary(nullptr);
    orvex::net::Server::removeToken();
    if (credentialStoreAvailable()) {
        platform::secrets::CredentialStore store;
        // Starts with the IDs the test knows and adds those in the history, since a signup through
        // the page gets an ID from the server that the test never registered. This has to come
        // before resetTables(). An ID may be listed twice; the result of remove() is ignored.
        std::vector<int> ids = pupils_;
        if (auto* table = pages::login::data::LogTable::instance())
            for (const auto& record : table->datas())
                if (auto user = std::dynamic_pointer_cast<pages::login::data::UserData>(record))
                    ids.push_back(user->ID);
        for (int id : ids) (void)store.remove(pages::login::data::LogTable::passwordKey(id));
    }
    resetTables();
    platform::system::setTraceSink(previousSink_);
}

bool AccountsFixture::credentialStoreAvailable() {
    // Asked once per process and then kept. Any status other than Unavailable counts, so a store
    // that merely lacks the probe key is available.
    static const bool available = [] {
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            return false;
        platform::secrets::CredentialStore store;
        return store.get("lgn/probe").status != platform::secrets::SecretStatus::Unavailable;
    }();
    return available;
}

int AccountsFixture::pupil(const std::string& name, const std::string& password) {
    const int id = server.addPupil(name, password);
    pupils_.push_back(id);
    return id;
}

void AccountsFixture::remember(int ID, const std::string& name, const std::string& password) {
    // Noted before anything can fail, so TearDown() removes the password even if an assertion
    // below ends this helper early.
    pupils_.push_back(ID);
    auto* table = pages::login::data::LogTable::instance();
    ASSERT_NE(table, nullptr);
    table->userLogin(ID, name, password, 0, 0, 0, "", 0);
    // userLogin() makes the user current; clearing that leaves a known user who is not signed in.
    table->clearcurrentUser();
    ASSERT_TRUE(table->save().ok());
}

AccountsFixture::Element* AccountsFixture::open(const std::string& templateName) {
    auto* source = orvex::factory::Factory::instance().findTemplate(templateName);
    EXPECT_NE(source, nullptr) << templateName;
    // An unknown template fails the test but does not end it, so callers must check for null.
    return source ? source->createElement(document) : nullptr;
}

AccountsFixture::Element* AccountsFixture::findElement(const std::string& name, Element* root) const {
    Element* from = root ? root : document;
    return from ? from->findChildDeeply(name) : nullptr;
}

void AccountsFixture::click(const platform::display::DisplayObject* object) {
    ASSERT_NE(object, nullptr);
    // The stage is given only a point in its own coordinates, not the object: bounds at x 100 with
    // width 50 are clicked at x 125.
    const auto bounds = object->getBounds(&stage);
    stage.injectClick(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
}

void AccountsFixture::type(const std::string& inputName, const std::string& text) {
    // The click gives the input the focus, which decides where the text goes. If the input is
    // missing, the assertion leaves only click(), and the text is still injected.
    click(find(inputName));
    stage.injectTextInput(text);
}

bool AccountsFixture::runUntil(const std::function<bool()>& done) {
    return loop.runUntil(done, WATCHDOG_MS);
}

bool AccountsFixture::waitForRequests(const std::string& path, std::size_t count) {
    return runUntil([&] {
        // Both conditions are needed. Before the call starts nothing is in flight, and the server
        // records a request before it answers. The count covers the whole test, so waiting for a
        // second request to the same path takes a count of 2.
        return !orvex::data::provider::DataProviderAdapter::instance().hasJSON() &&
               server.requests(path).size() >= count;
    });
}

std::string AccountsFixture::popupText() const {
    if (!document)
        return {};
    auto* popup =
        dynamic_cast<common::popup::Popup*>(document->findChild(std::string(common::popup::Popup::NAME)));
    return popup ? popup->text() : std::string();
}

std::vector<std::string> AccountsFixture::authorizations(const std::string& path) const {
    std::vector<std::string> found;
    for (const auto& seen : server.requests(path)) found.push_back(seen.authorization.value_or("-"));
    return found;
}

std::string AccountsFixture::lgnFile() const {
    return test::readFile(storage.path() / "lgn.data");
}

std::string AccountsFixture::lgnPayload() const {
    const std::string bytes = lgnFile();
    // The compressed part lies between 20 leading and 16 trailing bytes: a file of 100 bytes has
    // 64 of them, from offset 20. A shorter file gives "", and so does a failed inflate, so a
    // check that something is absent must first make sure the payload is not empty.
    if (bytes.size() < 36)
        return {};
    auto inflated =
        orvex::data::cache::ZlibCodec::inflate(std::string_view(bytes).substr(20, bytes.size() - 36));
    return inflated ? inflated.value() : std::string();
}

std::string AccountsFixture::tracesJoined() const {
    std::string all;
    for (const auto& line : traces) all += line + "\n";
    return all;
}

}  // namespace accounts_test
