#pragma once

#include <string>

namespace app {

// One entry of the page turner's history: the page to go back to, and the
// direction of that slide (the inverse of the slide that left it).
struct History {
    int direction = 0;
    std::string templateName;  // the template's name ("parlour.Page")

    friend bool operator==(const History&, const History&) = default;
};

}  // namespace app
