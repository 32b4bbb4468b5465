#pragma once
// The level every record class derives from:
//
//   class ConfigData : public CacheRecord<ConfigData> {
//   public:
//       static constexpr std::string_view ALIAS = "app.data::ConfigData";
//       void fields(RecordFields& f) override;
//   };
//
// A record class derived from another one names its parent as Base:
// `class Sub : public CacheRecord<Sub, Parent>` (Sub's fields() calls Parent::fields first).
//
// The first instance of a class registers Self::ALIAS with the record serialiser,
// so that stored records come back as objects of the class they were written from.

#include <memory>
#include <string>
#include <string_view>

#include "orvex/data/cache/CacheData.h"
#include "orvex/data/cache/RecordSerializer.h"

namespace orvex::data::cache {

template <class Self, class Base = CacheData>
class CacheRecord : public Base {
public:
    const std::string& classAlias() const override {
        static const std::string alias(Self::ALIAS);
        return alias;
    }

protected:
    CacheRecord() {
        static const bool registered = RecordSerializer::registerClass(
            Self::ALIAS, [] { return std::static_pointer_cast<CacheData>(std::make_shared<Self>()); });
        (void)registered;
    }
    CacheRecord(const CacheRecord&) = default;
    CacheRecord& operator=(const CacheRecord&) = default;
};

}  // namespace orvex::data::cache
