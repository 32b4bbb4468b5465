#pragma once
// A record class as a value: what a table needs to know about the class of its
// records (its alias, how to make one, how to tell one).
//
//   RecordClass cls = RecordClass::of<ConfigData>();
//   cls.alias()          "app.data::ConfigData"
//   cls.create()         a new, empty ConfigData
//   cls.isInstance(r)    r is a ConfigData (or of a class derived from it)

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "orvex/data/cache/CacheData.h"

namespace orvex::data::cache {

class RecordClass {
public:
    using Factory = std::function<std::shared_ptr<CacheData>()>;
    using Test = std::function<bool(const CacheData&)>;

    RecordClass(std::string alias, Factory factory, Test test);

    // T derives from CacheData through CacheRecord, so it carries T::ALIAS.
    template <class T>
    requires std::derived_from<T, CacheData> && std::default_initializable<T>
    static RecordClass of() {
        return RecordClass(
            std::string(T::ALIAS), [] { return std::static_pointer_cast<CacheData>(std::make_shared<T>()); },
            [](const CacheData& record) { return dynamic_cast<const T*>(&record) != nullptr; });
    }

    const std::string& alias() const { return alias_; }
    std::shared_ptr<CacheData> create() const { return factory_(); }
    bool isInstance(const CacheData& record) const { return test_(record); }

private:
    std::string alias_;
    Factory factory_;
    Test test_;
};

}  // namespace orvex::data::cache
