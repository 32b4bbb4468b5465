#pragma once
// Level 5 of the element chain: server data. Its "elm2" handler is the first of
// every element: it hands the node's Data tags to the data layer (DataBinding)
// and removes them, so that they never become elements; then it makes the
// bindings asked for earlier (e.g. in a constructor).
//
//   bindDataInput (name, callback) ...... queued before formatting, made at once after;
//                                         an unknown name: "Can't find data provider
//                                         named "..." in binding"
//   outputData (parameter, name, ...) ... a call; an unknown name: "... in outputing", false
//   "elm9" .............................. the element's bindings are dropped
//   getCacheTable / hasCacheTable / destroyCacheTable
//                                         the process-wide cache tables by name

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvex/data/cache/CacheTable.h"
#include "orvex/data/cache/TableClass.h"
#include "orvex/events/TempCase.h"
#include "orvex/ui/elements/element/DataBinding.h"
#include "orvex/ui/elements/element/EventedSprite.h"

namespace orvex::ui::elements::element {

class DataBindedSprite : public EventedSprite {
public:
    using DataCallback = DataBinding::Callback;

    static constexpr std::string_view DATA_TAG = "Data";

    // The data layer's implementation (null: no providers at all).
    static void setDataBinding(DataBinding* binding);
    static DataBinding* dataBinding();

    void bindDataInput(const std::string& name, DataCallback callback);
    bool outputData(const nlohmann::ordered_json& parameter, const std::string& name,
                    bool broadcasting = true, bool caching = true);

    // The open table of that name, opened with tableClass if it is not open yet.
    data::cache::CacheTable* getCacheTable(const std::string& name,
                                           const data::cache::TableClass& tableClass = {});
    template <class T>
    T* getCacheTable(const std::string& name) {
        return dynamic_cast<T*>(getCacheTable(name, data::cache::TableClass::of<T>()));
    }
    bool hasCacheTable(const std::string& name);
    bool destroyCacheTable(const std::string& name);

    // Set once the element's template has been formatted.
    bool providersCreated() const { return providersCreated_; }

protected:
    DataBindedSprite();

private:
    void formatTemplate(events::OVEvent& event);
    void destroyBindings(events::OVEvent& event);

    bool providersCreated_ = false;
    std::vector<events::TempCase<DataCallback>> queue_;
};

}  // namespace orvex::ui::elements::element
