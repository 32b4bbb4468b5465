#include "api/Paging.h"

#include <algorithm>

namespace server::api {

Paging Paging::from(const Params& params, int defaultSize) {
    Paging paging;
    // The product stays far below the range of int with these bounds.
    paging.number =
        static_cast<int>(std::clamp<std::int64_t>(params.integerOr("PageNumber", 1), 1, 1'000'000));
    paging.size = static_cast<int>(
        std::clamp<std::int64_t>(params.integerOr("PageSize", defaultSize), 1, LARGEST_PAGE));
    return paging;
}

}  // namespace server::api
