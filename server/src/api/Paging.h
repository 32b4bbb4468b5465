#pragma once

#include "api/Params.h"

namespace server::api {

// PageNumber (from 1) and PageSize (1 to 1000) of a list method.
struct Paging {
    static constexpr int LARGEST_PAGE = 1000;

    int number = 1;
    int size = 0;

    static Paging from(const Params& params, int defaultSize);
    int offset() const { return (number - 1) * size; }
};

}  // namespace server::api
