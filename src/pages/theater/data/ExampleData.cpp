/*
 * Lists the three fields of an example record for the cache, each under its own name.
 */
#include "pages/theater/data/ExampleData.h"

namespace pages::theater::data {

void ExampleData::fields(orvex::data::cache::RecordFields& fields) {
    fields.field("movieID", movieID);
    fields.field("questionID", questionID);
    fields.field("time", time);
}

}  // namespace pages::theater::data
