/*
 * Stores the handlers by name and looks them up for the dispatcher.
 */
#include "api/MethodTable.h"

namespace server::api {

void MethodTable::add(std::string name, Handler handler) {
    // Adding a name again replaces its earlier handler.
    handlers_[std::move(name)] = std::move(handler);
}

const MethodTable::Handler* MethodTable::find(std::string_view name) const {
    auto found = handlers_.find(name);
    // The pointer refers into the map and stays valid while the entry exists.
    return found == handlers_.end() ? nullptr : &found->second;
}

}  // namespace server::api
