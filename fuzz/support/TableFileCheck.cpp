#include "support/TableFileCheck.h"

#include <string>

#include "orvex/data/cache/RecordClass.h"
#include "orvex/data/cache/RecordSerializer.h"
#include "orvex/data/cache/TableFile.h"
#include "pages/login/data/UserData.h"
#include "support/FuzzEnvironment.h"
#include "support/SampleRecord.h"
#include "support/SampleSubRecord.h"

namespace fuzz::support {

namespace {

using orvex::data::cache::RecordClass;
using orvex::data::cache::RecordSerializer;
using orvex::data::cache::TableFile;

void roundTrip(std::string_view bytes, const RecordClass& recordClass) {
    auto records = TableFile::decodeFile(bytes, recordClass);
    if (!records)
        return;
    for (const auto& record : records.value()) {
        if (!record || !recordClass.isInstance(*record))
            fail("a decoded record is not of the table's class", recordClass.alias());
    }
    const std::string payload = RecordSerializer::writeList(recordClass, records.value());
    auto again = TableFile::decodeFile(TableFile::encodeFile(recordClass, records.value()), recordClass);
    if (!again)
        fail("a table that was read does not read back after saving", again.error().message + "\n" + payload);
    const std::string payloadAgain = RecordSerializer::writeList(recordClass, again.value());
    if (payloadAgain != payload)
        fail("a table reads back different after saving", payload + "\n" + payloadAgain);
}

}  // namespace

void prepareTableClasses() {
    // The first instance of a record class registers its alias.
    (void)pages::login::data::UserData();
    (void)SampleRecord();
    (void)SampleSubRecord();
}

void checkTableFile(std::string_view bytes) {
    roundTrip(bytes, RecordClass::of<pages::login::data::UserData>());
    roundTrip(bytes, RecordClass::of<SampleRecord>());
}

}  // namespace fuzz::support
