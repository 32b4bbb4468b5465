// Table files: the input is the whole file "<name>.data" as a table reads it from the
// storage directory (marker, random words, zlib stream, random words), decoded as the
// login history and as a record class with every kind of field. See TableFileCheck for
// what must hold; table_records fuzzes the payload inside the zlib stream.

#include <cstddef>
#include <cstdint>

#include "support/FuzzEnvironment.h"
#include "support/TableFileCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::support::prepareProcess();
    fuzz::support::prepareTableClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::support::checkTableFile(fuzz::support::asText(data, size));
    return 0;
}
