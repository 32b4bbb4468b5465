#include "support/SampleRecord.h"

namespace fuzz::support {

void SampleRecord::fields(orvex::data::cache::RecordFields& fields) {
    fields.field("flag", flag);
    fields.field("count", count);
    fields.field("big", big);
    fields.field("ratio", ratio);
    fields.field("text", text);
    fields.field("maybe", maybe);
    fields.field("json", json);
    fields.field("shared", shared);
    fields.field("child", child);
    fields.field("children", children);
}

}  // namespace fuzz::support
