#pragma once
// A request by name that waits until the name can be resolved: handlers
// attached to a descendant before the children exist (EventCase), bindings asked
// for before the template is formatted.

#include <string>
#include <utility>

namespace orvex::events {

template <class Callback>
class TempCase {
public:
    TempCase(std::string name, Callback callback) : name(std::move(name)), callback(std::move(callback)) {}

    void destroy() { callback = Callback(); }

    std::string name;
    Callback callback;
};

}  // namespace orvex::events
