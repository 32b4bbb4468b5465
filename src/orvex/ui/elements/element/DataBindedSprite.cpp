/*
 * Connects an element to the one data binding installed for the process. Bind requests made before
 * formatting wait in a queue; formatTemplate declares the providers from the Data tags and then
 * replays the queue, after which requests go straight through. Destroying the element empties the
 * queue and detaches it.
 */
#include "orvex/ui/elements/element/DataBindedSprite.h"

#include "orvex/data/cache/DataCache.h"
#include "platform/system/Trace.h"

namespace orvex::ui::elements::element {

namespace {
DataBinding* installedBinding = nullptr;
}

void DataBindedSprite::setDataBinding(DataBinding* binding) {
    // Only the pointer is kept and nothing here deletes it, so the binding must outlive the
    // elements that use it.
    installedBinding = binding;
}

DataBinding* DataBindedSprite::dataBinding() {
    return installedBinding;
}

DataBindedSprite::DataBindedSprite() {
    onFormatTemplate(this, &DataBindedSprite::formatTemplate);
    onDestroy(this, &DataBindedSprite::destroyBindings);
}

void DataBindedSprite::bindDataInput(const std::string& name, DataCallback callback) {
    if (!providersCreated_) {
        queue_.emplace_back(name, std::move(callback));
        return;
    }
    if (installedBinding && installedBinding->bind(*this, name, std::move(callback)))
        return;
    platform::system::trace("Can't find data provider named \"" + name + "\" in binding");
}

bool DataBindedSprite::outputData(const nlohmann::ordered_json& parameter, const std::string& name,
                                  bool broadcasting, bool caching) {
    if (installedBinding) {
        // The optional separates an unknown name from a call that answered false: the latter is
        // returned without a trace.
        if (auto result = installedBinding->output(*this, parameter, name, broadcasting, caching))
            return *result;
    }
    platform::system::trace("Can't find data provider named \"" + name + "\" in outputing");
    return false;
}

void DataBindedSprite::formatTemplate(events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    if (node) {
        // The tags are collected first because removing a node while walking its siblings would
        // break the walk.
        std::vector<pugi::xml_node> tags;
        for (pugi::xml_node child : node.children(DATA_TAG.data())) tags.push_back(child);
        if (installedBinding)
            for (pugi::xml_node tag : tags) installedBinding->declare(*this, tag);
        for (pugi::xml_node tag : tags) node.remove_child(tag);
    }
    // Must be set before the replay, or bindDataInput would put each request back into the queue.
    providersCreated_ = true;
    // Looping over a local list keeps the loop valid if queue_ is cleared while a request is being
    // bound.
    auto queued = std::move(queue_);
    queue_.clear();
    for (auto& request : queued) bindDataInput(request.name, std::move(request.callback));
}

void DataBindedSprite::destroyBindings(events::OVEvent&) {
    queue_.clear();
    if (installedBinding)
        installedBinding->detach(*this);
}

data::cache::CacheTable* DataBindedSprite::getCacheTable(const std::string& name,
                                                         const data::cache::TableClass& tableClass) {
    return data::cache::DataCache::instance().getTable(name, tableClass);
}

bool DataBindedSprite::hasCacheTable(const std::string& name) {
    return data::cache::DataCache::instance().hasTable(name);
}

bool DataBindedSprite::destroyCacheTable(const std::string& name) {
    return data::cache::DataCache::instance().destroyTable(name);
}

}  // namespace orvex::ui::elements::element
