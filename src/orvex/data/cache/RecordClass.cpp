/*
 * Stores the alias, factory and type test that describe a record class.
 */
#include "orvex/data/cache/RecordClass.h"

#include <utility>

namespace orvex::data::cache {

RecordClass::RecordClass(std::string alias, Factory factory, Test test)
    : alias_(std::move(alias)), factory_(std::move(factory)), test_(std::move(test)) {}

}  // namespace orvex::data::cache
