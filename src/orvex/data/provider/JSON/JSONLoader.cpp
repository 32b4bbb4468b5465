#include "orvex/data/provider/JSON/JSONLoader.h"

#include <utility>

#include "orvex/core/PercentEncoding.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/net/Server.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"

namespace orvex::data::provider::JSON {

namespace {

// RFC 3986: everything but the unreserved characters as %XX of its UTF-8 bytes, so a value
// can neither end its pair nor add pairs of its own.
std::string percentEncoded(const std::string& text) {
    return core::percentEncode(text, core::isUnreservedByte);
}

// A text value as it stands; every other value as its JSON text (17, true, null).
std::string plainText(const nlohmann::ordered_json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.dump();
}

}  // namespace

JSONLoader::~JSONLoader() = default;

std::string JSONLoader::composeURL(const std::string& method, const nlohmann::ordered_json& parameters) {
    std::string path = method + "?";
    if (parameters.is_object()) {
        for (const auto& [key, value] : parameters.items()) {
            path += percentEncoded(key) + "=" + percentEncoded(plainText(value)) + "&";
        }
    } else if (parameters.is_array()) {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            path += std::to_string(i) + "=" + percentEncoded(plainText(parameters[i])) + "&";
        }
    }
    path.pop_back();
    return path;
}

platform::net::HttpRequest JSONLoader::createRequest(const std::string& method,
                                                     const std::string& parameterText,
                                                     const std::string& type) {
    platform::net::HttpRequest request;
    if (type == "GET") {
        // The parameter text is this program's own JSON; anything unreadable adds nothing.
        const auto parameters = nlohmann::ordered_json::parse(parameterText, nullptr, false);
        request = net::Server::createURLRequest(
            composeURL(method, parameters.is_discarded() ? nlohmann::ordered_json() : parameters), "GET");
    } else {
        request = net::Server::createURLRequest(method, type);
        request.body = parameterText.empty() ? "{}" : parameterText;
    }
    request.headers.push_back({"Content-Type", "application/json"});
    return request;
}

void JSONLoader::load(platform::net::HttpRequest request) {
    auto* client = platform::net::HttpClient::current();
    if (client == nullptr) {
        // Ends like any transport failure, but never inside the call that started it.
        std::weak_ptr<JSONLoader> weak = weak_from_this();
        if (auto* loop = platform::Loop::current()) {
            loop->post([weak] {
                if (auto self = weak.lock()) {
                    self->endTransfer();
                    self->onFailure(
                        {platform::net::HttpFailure::Kind::Transport, -100, "No HTTP client is running."});
                }
            });
        }
        return;
    }
    platform::net::JsonHandlers handlers;
    handlers.done = [this](platform::net::HttpResponse&, platform::net::JsonBody& body) {
        auto protector = weak_from_this().lock();
        endTransfer();
        onAnswer(std::move(body));
    };
    handlers.failed = [this](const platform::net::HttpFailure& failure) {
        auto protector = weak_from_this().lock();
        endTransfer();
        onFailure(failure);
    };
    transfer_ = client->fetchJson(std::move(request), std::move(handlers));
}

void JSONLoader::endTransfer() {
    DataProviderAdapter::instance().destroyJOSN(this);
}

void JSONLoader::destroy() {
    transfer_.abort();
    DataProviderAdapter::instance().destroyJOSN(this);
}

}  // namespace orvex::data::provider::JSON
