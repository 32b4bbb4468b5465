#pragma once
// One choice of a drop table: the text shown and its key. Numbers are held as
// their decimal text ("3"), so every index compares as text.

#include <memory>
#include <string>
#include <vector>

#include "orvex/core/Object.h"

namespace common::dropTable {

class Value : public orvex::core::Object {
public:
    Value() = default;
    Value(std::string text, std::string index, bool selected = false)
        : text(std::move(text)), index(std::move(index)), selected(selected) {}

    std::string text;
    std::string index;
    bool selected = false;
};

// The values of a drop table in their order; handed to the option grid as its creation data.
using ValueList = std::vector<std::shared_ptr<Value>>;

}  // namespace common::dropTable
