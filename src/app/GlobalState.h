#pragma once
// The process-wide global state: one map from key text to a value of any kind,
// through which pages hand each other the course being studied, the questions
// being worked through and the update to install. The keys are Portal's
// constants ("gb1" to "gb10", no "gb7"); writers overwrite, nothing is ever
// cleared while the application runs.
//
//   get(key) ..... the value, or none for a key never set (so a number read
//                  from it is 0 and a list is none)
//   set(key, v) .. replaces the value
//
// NOTE: loop thread only, like everything that reads or writes it.

#include <map>
#include <string>
#include <string_view>

#include "orvex/core/Value.h"

namespace app {

class GlobalState {
public:
    static GlobalState& instance();

    const orvex::Value& get(std::string_view key) const;
    void set(std::string_view key, orvex::Value value);
    bool has(std::string_view key) const;

    // Forgets every key (tests and tools that run the application twice in one process).
    void clear();

private:
    std::map<std::string, orvex::Value, std::less<>> values_;
};

}  // namespace app
