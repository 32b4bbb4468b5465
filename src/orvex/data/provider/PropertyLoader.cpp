/*
 * Reads a Data tag's attributes into the fields that a provider's calls are made from. A missing
 * attribute reads as an empty text, so a tag without type gives POST and one without auto gives
 * false.
 */
#include "orvex/data/provider/PropertyLoader.h"

#include <string_view>

#include "orvex/data/provider/DataProviderAdapter.h"

namespace orvex::data::provider {

PropertyLoader::PropertyLoader() : adapter_(&DataProviderAdapter::instance()) {}

PropertyLoader::~PropertyLoader() = default;

void PropertyLoader::loadProperties(const pugi::xml_node& tag) {
    name_ = tag.attribute("name").value();
    method_ = tag.attribute("method").value();
    type_ = std::string_view(tag.attribute("type").value()) == "get" ? "GET" : "POST";
    parameter_ = parseParameters(tag.attribute("parameters").value());
    auto_ = std::string_view(tag.attribute("auto").value()) == "true";
}

// "a:1;b" gives {"a":"1","b":null}, and "k:v:w" gives {"k":"v"}. A key given twice keeps its first
// place but takes the last value.
nlohmann::ordered_json PropertyLoader::parseParameters(const std::string& text) {
    if (text.empty()) {
        return nullptr;
    }
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    std::size_t start = 0;
    // The <= admits a last round at start == size, as after "a:1;", where substr gives an empty
    // pair; end + 1 then passes the size and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string pair = text.substr(start, end - start);
        // A trailing or doubled ";" declares nothing.
        if (!pair.empty()) {
            const auto colon = pair.find(':');
            if (colon == std::string::npos) {
                parameters[pair] = nullptr;
            } else {
                const auto second = pair.find(':', colon + 1);
                parameters[pair.substr(0, colon)] = pair.substr(
                    colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
            }
        }
        start = end + 1;
    }
    return parameters;
}

}  // namespace orvex::data::provider
