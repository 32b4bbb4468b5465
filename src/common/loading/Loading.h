#pragma once

#include <string_view>

#include "common/loading/Fader.h"

namespace common::loading {

// The busy icon (template "common.loading.Loading"): a turning picture at the
// centre of its parent. The busy prompt of the application root makes one per
// lock, calls fadeIn once and later fadeOut once; the icon then fades and goes.
class Loading : public Fader {
public:
    static constexpr std::string_view TEMPLATE = "common.loading.Loading";
};

}  // namespace common::loading
