#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace server::http {

// The byte ranges of a Range header made concrete for a file of a known size: suffix ranges
// ("-500") and open ends ("500-") resolved, ends clamped to the last byte, ranges that start beyond
// the end dropped.
class ByteRanges {
public:
    // As parsed from the header: first and last byte, -1 where the header leaves one out.
    using Requested = std::vector<std::pair<std::int64_t, std::int64_t>>;
    // Inclusive first and last byte.
    using Concrete = std::vector<std::pair<std::int64_t, std::int64_t>>;

    // More ranges than this are ignored (the whole file is sent), so one request cannot ask for a
    // file many times over.
    static constexpr std::size_t MOST_RANGES = 16;

    // Nothing when no requested range overlaps the file (answered 416).
    static std::optional<Concrete> resolve(const Requested& requested, std::int64_t size);
};

}  // namespace server::http
