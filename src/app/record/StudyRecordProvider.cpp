/*
 * Sends one JSON request at a time and reports its end through the Done callback. An answer and an
 * error both arrive at finish(), which frees the provider for the next send(); abort() ends a
 * request without a report.
 */
#include "app/record/StudyRecordProvider.h"

#include <utility>

#include <pugixml.hpp>

#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/JSON/JSONService.h"

namespace app::record {

std::shared_ptr<StudyRecordProvider> StudyRecordProvider::create(const char* name, const char* method) {
    auto provider = std::make_shared<StudyRecordProvider>();
    // The declaration is built in memory and lives only until create() returns.
    pugi::xml_document declaration;
    auto tag = declaration.append_child("Data");
    tag.append_attribute("name") = name;
    tag.append_attribute("method") = method;
    provider->loadProperties(tag);
    return provider;
}

bool StudyRecordProvider::send(const nlohmann::ordered_json& parameters, Done done) {
    // While a request is running the new one is refused, and its callback is never called.
    if (service_)
        return false;
    done_ = std::move(done);
    service_ = adapter_->createJSON();
    // A copy: the service may end (and finish() drop service_) before this returns.
    auto service = service_;
    service->loadFromServer(parameters.dump(), this, type_, {}, false);
    return true;
}

void StudyRecordProvider::abort() {
    // The callback is dropped before the service is destroyed, so an end reported during destroy()
    // reaches nobody.
    done_ = nullptr;
    if (auto service = std::move(service_))
        service->destroy();
}

bool StudyRecordProvider::adapterInputData(const orvex::data::provider::Answer& answer,
                                           const orvex::data::provider::Receiver&, bool) {
    finish(answer, {});
    return true;
}

void StudyRecordProvider::inputError(const std::string& text, const std::string&) {
    finish(nullptr, text);
}

void StudyRecordProvider::finish(const orvex::data::provider::Answer& answer, const std::string& failure) {
    // Both members are emptied before the callback runs, so it may call send() again at once. The
    // local copy keeps this provider's hold on the ended service until the callback has returned.
    auto done = std::move(done_);
    done_ = nullptr;
    auto ended = std::move(service_);
    if (done)
        done(answer, failure);
}

}  // namespace app::record
