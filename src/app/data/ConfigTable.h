#pragma once
// The configuration table "cfg", holding one ConfigData in use. Every user reaches the
// one shared instance by name: getCacheTable("cfg", ConfigTable) on an element, or
// DataCache::instance().getTable<ConfigTable>(ConfigTable::NAME).

#include <memory>
#include <string>

#include "app/data/ConfigData.h"
#include "orvex/data/cache/CacheTable.h"

namespace app::data {

class ConfigTable : public orvex::data::cache::CacheTable {
public:
    static constexpr const char* NAME = "cfg";

    explicit ConfigTable(const std::string& name);

    // The first record, appended first when the table has none: empty but for the
    // last viewing kept from earlier runs (LastViewing).
    std::shared_ptr<ConfigData> getConfig();
};

}  // namespace app::data
