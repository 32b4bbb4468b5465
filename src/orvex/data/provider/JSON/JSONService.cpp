/*
 * Sends a provider's call to the server and sorts what comes back into an answer or an error for
 * that provider. loadFromServer keeps the call's context in the fields; the base loader later
 * calls onAnswer or onFailure, which read it back. Both ways end in destroy(), which clears the
 * provider and receiver, so these must be used before it.
 */
#include "orvex/data/provider/JSON/JSONService.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "orvex/data/provider/DataProvider.h"

namespace orvex::data::provider::JSON {

namespace {

// A text reads as a number when, blanks around it aside, it is one whole number literal.
std::optional<double> numberInText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    const std::string trimmed = text.substr(first, last - first + 1);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(trimmed.c_str(), &end);
    // strtod stops at the first character it cannot use: "1x" leaves end before the x and is
    // refused, while " 1 " was trimmed to "1" and gives 1.0. ERANGE refuses values out of a
    // double's range, such as 1e999.
    if (end != trimmed.c_str() + trimmed.size() || errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string JSONService::failureText(int id, const std::string& text) {
    // Appended piece by piece: GCC 12 misreads a chain of + on strings (-Wrestrict).
    std::string out = "#";
    out.append(std::to_string(id)).append("，").append(text);
    return out;
}

std::optional<double> JSONService::stateOf(const nlohmann::ordered_json& answer) {
    if (!answer.is_object()) {
        return std::nullopt;
    }
    const auto it = answer.find("State");
    if (it == answer.end()) {
        return std::nullopt;
    }
    if (it->is_number()) {
        return it->get<double>();
    }
    if (it->is_string()) {
        return numberInText(it->get<std::string>());
    }
    return std::nullopt;
}

void JSONService::loadFromServer(const std::string& parameterText, DataProvider* provider,
                                 const std::string& type, Receiver receiver, bool /*caching*/) {
    parameter_ = parameterText;
    provider_ = provider;
    receiver_ = std::move(receiver);
    method_ = provider != nullptr ? provider->method() : std::string();
    load(createRequest(method_, parameter_, type));
}

void JSONService::onAnswer(platform::net::JsonBody body) {
    using Kind = platform::net::JsonBody::Kind;
    if (body.kind == Kind::Empty) {
        fail(std::string(NULL_DATA));
        return;
    }
    if (body.kind == Kind::Invalid || !body.value) {
        fail(std::string(INVALID_JSON));
        return;
    }
    if (!body.value->is_object()) {
        fail(std::string(NOT_AN_OBJECT));
        return;
    }
    const auto state = stateOf(*body.value);
    // An answer without a readable State leaves this optional empty, which equals neither 2.0 nor
    // 1.0: it is delivered but not cached.
    if (state == 2.0) {
        fail(std::string(INCORRECT_STATE));
        return;
    }
    // State had to be read before this move, because the body gives up its object here. The
    // provider sees the answer first, and the cache takes it last.
    Answer answer = std::move(body.value);
    if (DataProvider* target = provider_) {
        target->adapterInputData(answer, receiver_, false);
    }
    if (state == 1.0) {
        cacheData(method_, parameter_, std::move(answer));
    }
    destroy();
}

void JSONService::onFailure(const platform::net::HttpFailure& failure) {
    fail(failureText(failure.id, failure.text));
}

void JSONService::fail(const std::string& text) {
    if (DataProvider* target = provider_) {
        target->inputError(text, method_);
    }
    destroy();
}

}  // namespace orvex::data::provider::JSON
