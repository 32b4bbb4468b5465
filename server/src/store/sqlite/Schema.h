#pragma once

#include "store/sqlite/Database.h"

namespace server::store::sqlite {

// Creates the tables of a new database and checks that an existing one is of a known version.
class Schema {
public:
    static constexpr int VERSION = 1;
    static void apply(Database& db);
};

}  // namespace server::store::sqlite
