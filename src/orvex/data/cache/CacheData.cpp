/*
 * Default behaviour for records that persist nothing and hold no references.
 */
#include "orvex/data/cache/CacheData.h"

namespace orvex::data::cache {

CacheData::~CacheData() = default;

void CacheData::fields(RecordFields&) {}

void CacheData::destroy() {}

}  // namespace orvex::data::cache
