#pragma once
// The response cache "jos": State 1 answers of server calls, kept for the process only.
//
//   search ... first record (list order) that has not timed out and has the key
//   cache .... replace the answer of the first record with the key (timed out or not, its
//              time stays); else sweep every timed-out record out, then append a new one
//   forget ... remove every record of a method (any token, any parameter): a change on the
//              server makes those answers stale before their time is up
//
// So a key whose record has timed out is not served, and its fresh answers only refresh
// that stale record until a sweep (run only when a new key is appended) removes it.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orvex/data/cache/CacheTable.h"
#include "orvex/data/provider/data/JSONData.h"

namespace orvex::data::provider::data {

class JSONTable : public cache::CacheTable {
public:
    static constexpr std::string_view NAME = "jos";

    explicit JSONTable(const std::string& name);

    std::shared_ptr<JSONData> search(const std::string& token, const std::string& method,
                                     const std::string& parameter) const;
    void cache(const std::string& token, const std::string& method, const std::string& parameter,
               std::shared_ptr<const nlohmann::ordered_json> answer);
    void forget(std::string_view method);

private:
    template <class Drop>
    void removeIf(Drop drop);
    void sweep();
};

}  // namespace orvex::data::provider::data
