#include "app/GlobalState.h"

namespace app {

GlobalState& GlobalState::instance() {
    // NOTE: never destroyed: values may hold shared answers that other singletons
    // still refer to while the process ends.
    static GlobalState* state = new GlobalState();
    return *state;
}

const orvex::Value& GlobalState::get(std::string_view key) const {
    static const orvex::Value absent;
    auto it = values_.find(key);
    return it == values_.end() ? absent : it->second;
}

void GlobalState::set(std::string_view key, orvex::Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

bool GlobalState::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void GlobalState::clear() {
    values_.clear();
}

}  // namespace app
