#include "app/data/ConfigTable.h"

namespace app::data {

using orvex::data::cache::RecordClass;

ConfigTable::ConfigTable(const std::string& name) : CacheTable(name, RecordClass::of<ConfigData>()) {}

std::shared_ptr<ConfigData> ConfigTable::getConfig() {
    if (length() == 0)
        push(std::make_shared<ConfigData>());
    return at<ConfigData>(0);
}

}  // namespace app::data
