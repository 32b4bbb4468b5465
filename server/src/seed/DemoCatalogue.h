#pragma once

#include <string>

#include "seed/Catalogue.h"

namespace server::seed {

// The demo content of the reference server: fourteen courses from 小学 to 高中 in nine subjects and
// several textbook versions (one still without any video), their topics in "$" folders (some still
// being made), short lesson videos with worked examples, challenge questions of several kinds, and a
// demo pupil with study progress and a notebook of the last two weeks.
class DemoCatalogue {
public:
    static Catalogue build(const std::string& pupilName, const std::string& pupilPassword);
};

}  // namespace server::seed
