#pragma once

#include "store/sqlite/Database.h"

namespace server::store::sqlite {

// Creates the tables of a new database, brings one of an earlier version up to this one, and refuses
// one of a later version.
class Schema {
public:
    static constexpr int VERSION = 4;
    static void apply(Database& db);
};

}  // namespace server::store::sqlite
