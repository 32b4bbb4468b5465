#pragma once
// Base of every record of a cache table.
//
// A record class derives from CacheRecord<Self> (CacheRecord.h), which gives it
// its class alias and registers the class with the record serialiser when its
// first instance is created. Its persisted fields are named in fields(): one
// function serves writing and reading, so the two can never disagree.

#include <string>

namespace orvex::data::cache {

class RecordFields;

class CacheData {
public:
    CacheData() = default;
    virtual ~CacheData();
    CacheData(const CacheData&) = default;
    CacheData& operator=(const CacheData&) = default;

    // "package::ClassName", e.g. "pages.login.data::UserData".
    virtual const std::string& classAlias() const = 0;

    // Binds every persisted field by name, base class fields first. No fields here.
    virtual void fields(RecordFields& fields);

    // Drops the record's references (erasing a table calls it on every record).
    virtual void destroy();
};

}  // namespace orvex::data::cache
