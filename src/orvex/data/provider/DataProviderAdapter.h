#pragma once
// The registry of data providers (one per name, kept to the end of the process) and the
// list of server requests in flight, which the busy prompt consults before releasing.
//
//   createProvider ..... the provider of the tag's name; a new one (the tag's extend
//                        class, else DataProvider) only when the name is new
//   detachDataProvider . an element is destroyed: its binding leaves every provider
//   addJSON ............ a request is about to go to the server
//   destroyJOSN ........ its transfer ended: first occurrence out, nothing if absent
//   hasJSON ............ any request still in flight

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "orvex/data/provider/ProviderTypes.h"

namespace orvex::data::provider {

class DataProvider;

namespace JSON {
class JSONLoader;
class JSONService;
}  // namespace JSON

class DataProviderAdapter {
public:
    static DataProviderAdapter& instance();

    DataProviderAdapter();
    ~DataProviderAdapter();
    DataProviderAdapter(const DataProviderAdapter&) = delete;
    DataProviderAdapter& operator=(const DataProviderAdapter&) = delete;

    // nullptr (after the factory's trace) when extend names no provider class; nothing is
    // registered then, so later bindings to the name write the missing-provider trace.
    DataProvider* createProvider(const pugi::xml_node& tag);
    DataProvider* findProvider(const std::string& name) const;
    void detachDataProvider(const Element* target);

    std::shared_ptr<JSON::JSONService> createJSON();
    void addJSON(std::shared_ptr<JSON::JSONLoader> service);
    void destroyJOSN(const JSON::JSONLoader* service);
    bool hasJSON() const { return !inFlight_.empty(); }
    std::size_t inFlightCount() const { return inFlight_.size(); }

private:
    std::map<std::string, std::shared_ptr<DataProvider>, std::less<>> providers_;
    std::vector<std::shared_ptr<JSON::JSONLoader>> inFlight_;
};

}  // namespace orvex::data::provider
