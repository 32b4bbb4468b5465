#include "orvex/data/cache/DataCache.h"

#include <utility>

#include "platform/system/Trace.h"

namespace orvex::data::cache {

DataCache& DataCache::instance() {
    // NOTE: never destroyed: tables are kept to the very end of the process, after
    // any static that might still reach them.
    static DataCache* cache = new DataCache();
    return *cache;
}

CacheTable* DataCache::getTable(const std::string& name, const TableClass& tableClass) {
    if (auto it = tables_.find(name); it != tables_.end())
        return it->second.get();
    if (!tableClass) {
        platform::system::trace("cache: table \"" + name + "\" is not open and no table class was given");
        return nullptr;
    }
    std::unique_ptr<CacheTable> table = tableClass.create(name);
    CacheTable* opened = table.get();
    // The constructor may have read a file and run record code; the name may be taken by now.
    auto [it, inserted] = tables_.emplace(name, std::move(table));
    return inserted ? opened : it->second.get();
}

bool DataCache::hasTable(const std::string& name) const {
    return tables_.find(name) != tables_.end();
}

bool DataCache::destroyTable(const std::string& name) {
    auto it = tables_.find(name);
    if (it == tables_.end())
        return false;
    std::unique_ptr<CacheTable> table = std::move(it->second);
    tables_.erase(it);
    table->destroy();
    return true;
}

}  // namespace orvex::data::cache
