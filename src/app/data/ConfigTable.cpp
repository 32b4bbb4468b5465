/*
 * Hands out the first record of the table, creating it on the first request.
 */
#include "app/data/ConfigTable.h"

#include "app/data/LastViewing.h"

namespace app::data {

using orvex::data::cache::RecordClass;

ConfigTable::ConfigTable(const std::string& name) : CacheTable(name, RecordClass::of<ConfigData>()) {}

std::shared_ptr<ConfigData> ConfigTable::getConfig() {
    if (length() == 0) {
        auto config = std::make_shared<ConfigData>();
        // Restored before the push, so the record enters the table with its last viewing set.
        LastViewing::restore(*config);
        push(std::move(config));
    }
    return at<ConfigData>(0);
}

}  // namespace app::data
