/*
 * Turns the ranges of a request into inclusive byte positions within a file of a given size, in
 * the order requested.
 */
#include "http/ByteRanges.h"

#include <algorithm>

namespace server::http {

std::optional<ByteRanges::Concrete> ByteRanges::resolve(const Requested& requested, std::int64_t size) {
    Concrete ranges;
    for (auto [first, last] : requested) {
        std::int64_t start;
        std::int64_t end;
        if (first < 0) {
            if (last <= 0) {
                continue;
            }
            // The last 500 of 1200 bytes are 700 to 1199; a suffix longer than the file starts at
            // 0.
            start = std::max<std::int64_t>(0, size - last);
            end = size - 1;
        } else {
            start = first;
            end = last < 0 ? size - 1 : std::min(last, size - 1);
        }
        // In an empty file every range is dropped here, as no start lies below size 0.
        if (start >= size || start > end) {
            continue;
        }
        ranges.emplace_back(start, end);
    }
    if (ranges.empty()) {
        return std::nullopt;
    }
    return ranges;
}

}  // namespace server::http
