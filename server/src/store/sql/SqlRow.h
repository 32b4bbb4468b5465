#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server::store::sql {

// One row of a result, read by column number; a NULL reads as 0 or the empty text.
class SqlRow {
public:
    virtual ~SqlRow() = default;
    virtual bool isNull(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual std::string text(int column) const = 0;

    std::optional<std::int64_t> optionalInteger(int column) const {
        if (isNull(column)) {
            return std::nullopt;
        }
        return integer(column);
    }
};

}  // namespace server::store::sql
