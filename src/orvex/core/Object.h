#pragma once
// Base of shared objects that travel in a Value and are read back as one of
// their base classes (records, tables, providers). Other types travel too, but
// read back only as exactly the type they were stored as.

namespace orvex::core {

class Object {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;
};

}  // namespace orvex::core

namespace orvex {
using core::Object;
}
