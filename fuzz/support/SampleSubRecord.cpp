#include "support/SampleSubRecord.h"

namespace fuzz::support {

void SampleSubRecord::fields(orvex::data::cache::RecordFields& fields) {
    SampleRecord::fields(fields);
    fields.field("extra", extra);
}

}  // namespace fuzz::support
