#pragma once
// What a template's Data tag declares about a provider:
//
//   <Data name="getCourse" method="Course/GetCourse" type="get" parameters="a:1;b" auto="true"
//         extend="pages.login.LoginDataProvider"/>
//
//   name ........ registry key, and what elements bind to and call
//   method ...... server method path appended to the API base URL
//   type ........ exactly "get" gives GET, anything else POST
//   parameters .. default parameters: pairs "key:value" separated by ";"; the value ends at a
//                 second ":"; a pair without ":" gives its key no value (null); values stay texts
//   auto ........ exactly "true": a call (cache first) for every element formatted with the tag
//   extend ...... read by the registry: the provider class to create

#include <string>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace orvex::data::provider {

class DataProviderAdapter;

class PropertyLoader {
public:
    PropertyLoader();
    virtual ~PropertyLoader();
    PropertyLoader(const PropertyLoader&) = delete;
    PropertyLoader& operator=(const PropertyLoader&) = delete;

    virtual void loadProperties(const pugi::xml_node& tag);

    const std::string& name() const { return name_; }
    const std::string& method() const { return method_; }
    // "GET" or "POST".
    const std::string& type() const { return type_; }
    // The default parameter object, null when the tag gives none.
    const nlohmann::ordered_json& parameter() const { return parameter_; }
    bool isAuto() const { return auto_; }

    // The parameters attribute as an object of texts; null for an empty text.
    static nlohmann::ordered_json parseParameters(const std::string& text);

protected:
    std::string name_;
    std::string method_;
    std::string type_ = "POST";
    nlohmann::ordered_json parameter_;
    bool auto_ = false;
    DataProviderAdapter* adapter_;
};

}  // namespace orvex::data::provider
