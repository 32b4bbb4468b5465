#pragma once
// The accounts pages on a headless stage: a virtual-clock loop, the application's own
// templates (uis/ of the source tree) and assets, a document made by the factory, an
// HTTP client on the loop and a real account server on 127.0.0.1 behind the base URL;
// the storage directory is a fresh temporary folder and the login history starts empty.
//
// What reaches the stage is written to `heard`: "pag2 <template> <direction>", "pag3",
// "lgn1 <name> <ID>", "lgn2", "lgn3". Traces are kept in `traces`.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvex/ui/elements/element/Element.h"
#include "pages/login/AccountServer.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Trace.h"
#include "support/TempDir.h"

namespace orvex::ui::elements::document {
class Document;
}

namespace accounts_test {

class AccountsFixture : public ::testing::Test {
protected:
    using Element = orvex::ui::elements::element::Element;

    static constexpr platform::Millis WATCHDOG_MS = 5000;

    void SetUp() override;
    void TearDown() override;

    // Whether the platform's credential store answers (the test command starts one).
    static bool credentialStoreAvailable();

    // A pupil the server knows; the test forgets its remembered password at the end.
    int pupil(const std::string& name, const std::string& password);
    // A user of the login history as a successful login leaves it (password included).
    void remember(int ID, const std::string& name, const std::string& password);

    // Instantiates the template under the document.
    Element* open(const std::string& templateName);
    // The first element of that name under `root` (the document by default), as a T.
    template <class T = Element>
    T* find(const std::string& name, Element* root = nullptr) const {
        return dynamic_cast<T*>(findElement(name, root));
    }

    // A press and release in the middle of the object.
    void click(const platform::display::DisplayObject* object);
    void click(const std::string& name) { click(find(name)); }
    // Focuses the input and types the text.
    void type(const std::string& inputName, const std::string& text);

    bool runUntil(const std::function<bool()>& done);
    // Until no server call is in flight and the path has had `count` requests.
    bool waitForRequests(const std::string& path, std::size_t count);

    // The text of the popup on screen ("" when none).
    std::string popupText() const;
    // The Authorization header of every request to the path, in order ("-" for none).
    std::vector<std::string> authorizations(const std::string& path) const;
    std::string lgnFile() const;
    // The table file's payload, inflated.
    std::string lgnPayload() const;
    std::string tracesJoined() const;

    test::TempDir storage;
    test::ScopedEnv storageEnv{"ORBILO_STORAGE_DIR", storage.path().string()};
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    platform::net::HttpClient client{loop};
    platform::assets::AssetLibrary assets{std::string(ORBILO_SOURCE_DIR) + "/assets"};
    AccountServer server;
    orvex::ui::elements::document::Document* document = nullptr;
    std::vector<std::string> heard;
    std::vector<std::string> traces;

private:
    Element* findElement(const std::string& name, Element* root) const;
    static void resetTables();

    platform::system::TraceSink previousSink_;
    std::vector<platform::display::ListenerId> listeners_;
    std::vector<int> pupils_;
};

}  // namespace accounts_test
