#pragma once
// The data services on a headless stage: a virtual-clock loop, a document made by the
// factory (its frames run the tick list), an HTTP client on the loop and a real API
// server on 127.0.0.1 behind the base URL.
//
// What the services say is written to `log` in order:
//   "dat1 <origin> <name> <method>"  "dat2 <origin> <name> <method>"
//   "nterr1 <origin> <text> <method>"  "call <element> <answer text>"
// Provider names are made unique per test (name("getCourse")), since providers live
// for the whole process.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvex/data/provider/ApiTestServer.h"
#include "orvex/data/provider/ProviderTypes.h"
#include "orvex/data/provider/StorageSandbox.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"

namespace orvex_test {

class DataServiceFixture : public ::testing::Test {
protected:
    using Element = orvex::ui::elements::element::Element;
    using Answer = orvex::data::provider::Answer;

    static constexpr platform::Millis WATCHDOG_MS = 5000;

    void SetUp() override;
    void TearDown() override;

    // "<base>_<test name>": a provider name no other test uses.
    std::string name(const std::string& base) const;

    // <Data name="..." method="..." extra/>
    static std::string dataTag(const std::string& provider, const std::string& method,
                               const std::string& extra = "") {
        return "<Data name=\"" + provider + "\" method=\"" + method + "\" " + extra + "/>";
    }

    // Adds a template (the text of its file) and instantiates it under the document.
    Element* create(const std::string& templateName, const std::string& xml);
    // An Element named `elementName` under the document, carrying the given Data tags.
    Element* element(const std::string& elementName, const std::string& dataTags = "");
    // Binds `element` to the provider; its calls are logged as "call <element> <answer>".
    void bind(Element* element, const std::string& provider);
    // A callback that logs like bind() does.
    orvex::data::provider::Callback logger(const std::string& who);

    // Runs the loop (real waiting, virtual clock standing still) until done() holds.
    bool runUntil(const std::function<bool()>& done);
    // Until no call is in flight and the log holds at least `entries` lines.
    bool settle(std::size_t entries);
    // Frames on the virtual clock (ticks of the factory).
    void frames(int n) { loop.runFrames(n); }

    std::size_t count(const std::string& prefix) const;
    std::string joined() const;

    StorageSandbox storage;
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    ApiTestServer api;
    platform::net::HttpClient client{loop};
    orvex::ui::elements::document::Document* document = nullptr;
    std::vector<std::string> log;
    std::vector<platform::display::ListenerId> listeners_;
};

}  // namespace orvex_test
