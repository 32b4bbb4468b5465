#pragma once
// The registry of open cache tables, by name (one process-wide instance).
//
//   getTable(name, cls)  the open table of that name; else a new table of class cls
//                        (which reads its file), registered and returned
//   hasTable(name)       whether that table is open
//   destroyTable(name)   destroys an open table (its records too); its file stays
//
// The registry owns its tables. A table lives from its first getTable until
// destroyTable or the end of the process; a pointer kept beyond destroyTable dangles,
// so holders that may outlive it keep a platform::WeakRef<CacheTable>.

#include <map>
#include <memory>
#include <string>

#include "orvex/data/cache/CacheTable.h"
#include "orvex/data/cache/TableClass.h"

namespace orvex::data::cache {

class DataCache {
public:
    static DataCache& instance();

    DataCache() = default;
    DataCache(const DataCache&) = delete;
    DataCache& operator=(const DataCache&) = delete;

    // When the table is open, tableClass is ignored. A table that is not open needs a
    // class: without one the result is nullptr (with a trace).
    CacheTable* getTable(const std::string& name, const TableClass& tableClass);
    // The table as a T: opened as a T when not open yet; nullptr when the open table of
    // that name is of another class.
    template <class T>
    T* getTable(const std::string& name) {
        return dynamic_cast<T*>(getTable(name, TableClass::of<T>()));
    }

    bool hasTable(const std::string& name) const;
    bool destroyTable(const std::string& name);

private:
    std::map<std::string, std::unique_ptr<CacheTable>, std::less<>> tables_;
};

}  // namespace orvex::data::cache
