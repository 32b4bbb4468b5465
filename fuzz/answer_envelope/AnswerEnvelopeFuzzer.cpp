// The answer envelope: a body text, as a server method's transfer ends with it, goes
// through JSONService::onAnswer to a provider with one bound element. The outcome must be
// one of the two the data layer defines, never both and never neither:
//
//   delivered ... a JSON object whose State is not 2, handed to the provider and through
//                 it to the binding as the very same object; stored in "jos" exactly when
//                 its State is 1 and the method carries no credentials
//   failed ...... one of the four envelope texts, nothing delivered, nothing stored
//
// The service's answer handling is protected (it runs when a transfer ends); this
// program's subclass only makes it callable.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProvider.h"
#include "orvex/data/provider/JSON/JSONService.h"
#include "orvex/data/provider/data/JSONTable.h"
#include "orvex/net/Server.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "support/FuzzEnvironment.h"

namespace {

using fuzz::support::fail;
using orvex::data::provider::Answer;
using orvex::data::provider::DataProvider;
using orvex::data::provider::Receiver;
using orvex::data::provider::data::JSONTable;
using orvex::data::provider::JSON::JSONService;

constexpr std::size_t MOST_INPUT = 256 * 1024;
constexpr const char* PLAIN_METHOD = "Course/GetCourse";
constexpr const char* CREDENTIAL_METHOD = "Account/StudentLogin";
constexpr const char* PARAMETERS = "{\"CourseId\":1}";

class RecordingProvider : public DataProvider {
public:
    bool adapterInputData(const Answer& answer, const Receiver& receiver, bool fromCache) override {
        delivered.push_back(answer);
        return DataProvider::adapterInputData(answer, receiver, fromCache);
    }
    void inputError(const std::string& text, const std::string& method) override {
        failures.push_back(text);
        DataProvider::inputError(text, method);
    }

    std::vector<Answer> delivered;
    std::vector<std::string> failures;
};

class Service : public JSONService {
public:
    using JSONService::onAnswer;

    void aim(DataProvider* provider) {
        provider_ = provider;
        method_ = provider->method();
        parameter_ = PARAMETERS;
    }
};

struct Bed {
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    orvex::ui::elements::element::Element* element = nullptr;
    RecordingProvider plain;
    RecordingProvider credential;
    std::vector<Answer> bound;

    Bed() {
        orvex::net::Server::URL("http://127.0.0.1:9/api/");
        element = stage.addChild(std::make_unique<orvex::ui::elements::element::Element>());
        for (auto [provider, method] : {std::pair{&plain, PLAIN_METHOD}, {&credential, CREDENTIAL_METHOD}}) {
            pugi::xml_document tag;
            pugi::xml_node data = tag.append_child("Data");
            data.append_attribute("name").set_value(method);
            data.append_attribute("method").set_value(method);
            provider->loadProperties(data);
            provider->bindTarget(
                element, [this](const Answer& answer, const std::string&) { bound.push_back(answer); });
        }
    }
};

Bed& bed() {
    static Bed* instance = new Bed();
    return *instance;
}

JSONTable& jos() {
    auto* table = orvex::data::cache::DataCache::instance().getTable<JSONTable>(std::string(JSONTable::NAME));
    if (table == nullptr)
        fail("the response cache \"jos\" does not open");
    return *table;
}

bool isEnvelopeFailure(const std::string& text) {
    for (std::string_view known : {JSONService::NULL_DATA, JSONService::INCORRECT_STATE,
                                   JSONService::INVALID_JSON, JSONService::NOT_AN_OBJECT}) {
        if (text == known)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::support::prepareProcess();
    bed();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > MOST_INPUT)
        return -1;
    const std::string body(fuzz::support::asText(data, size));
    Bed& b = bed();
    jos().erase();
    // Half of the inputs go to a method whose answers must never be stored.
    const bool credentials = size > 0 && (data[size - 1] & 1) != 0;
    RecordingProvider& provider = credentials ? b.credential : b.plain;
    provider.delivered.clear();
    provider.failures.clear();
    b.bound.clear();

    auto service = std::make_shared<Service>();
    service->aim(&provider);
    service->onAnswer(body);

    const std::size_t outcomes = provider.delivered.size() + provider.failures.size();
    if (outcomes != 1)
        fail("an answer must be delivered or failed exactly once",
             std::to_string(provider.delivered.size()) + " deliveries, " +
                 std::to_string(provider.failures.size()) + " failures");
    const auto stored = jos().search(orvex::net::Server::token(), provider.method(), PARAMETERS);
    if (!provider.failures.empty()) {
        const std::string& text = provider.failures.front();
        if (!isEnvelopeFailure(text))
            fail("unknown failure text", text);
        if (body.empty() != (text == JSONService::NULL_DATA))
            fail("only an empty body is null data", text);
        if (!b.bound.empty())
            fail("a failed answer reached a binding");
        if (stored)
            fail("a failed answer was stored");
        return 0;
    }
    const Answer& answer = provider.delivered.front();
    if (!answer || !answer->is_object())
        fail("a delivered answer is not an object");
    const auto state = JSONService::stateOf(*answer);
    if (state == 2.0)
        fail("an answer of State 2 was delivered");
    if (b.bound.size() != 1 || b.bound.front() != answer)
        fail("the binding did not get the delivered answer object");
    const bool shouldStore = state == 1.0 && !credentials;
    if (shouldStore != (stored != nullptr))
        fail(shouldStore ? "a State 1 answer was not stored" : "an answer was stored that must not be");
    if (stored && stored->data != answer)
        fail("the stored answer is not the delivered object");
    return 0;
}
