#pragma once
// A table class as a value: how DataCache makes a table of that class by name.
//
//   DataCache::instance().getTable("cfg", TableClass::of<app::data::ConfigTable>());

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "orvex/data/cache/CacheTable.h"

namespace orvex::data::cache {

class TableClass {
public:
    using Factory = std::function<std::unique_ptr<CacheTable>(const std::string& name)>;

    TableClass() = default;  // no class: only an open table can be had with it
    explicit TableClass(Factory factory) : factory_(std::move(factory)) {}

    // Every table class has a constructor that takes only the name.
    template <class T>
    requires std::derived_from<T, CacheTable> && std::constructible_from<T, const std::string&>
    static TableClass of() {
        return TableClass([](const std::string& name) { return std::make_unique<T>(name); });
    }

    explicit operator bool() const { return static_cast<bool>(factory_); }
    std::unique_ptr<CacheTable> create(const std::string& name) const { return factory_(name); }

private:
    Factory factory_;
};

}  // namespace orvex::data::cache
