#pragma once

#include "store/postgres/PgConnection.h"

namespace server::store::postgres {

// The tables, created and migrated in steps recorded in schema_version. Several server processes
// may start at once on one database: an advisory lock lets one of them migrate while the others wait.
class PgSchema {
public:
    // The newest schema this server knows.
    static int latest();
    static void apply(PgConnection& connection);
    // Every table, parents before children (the order rows are copied and truncated in).
    static const char* const* tables();
};

}  // namespace server::store::postgres
