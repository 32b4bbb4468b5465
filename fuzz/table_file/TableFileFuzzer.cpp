// Table files: the input is the whole file "<name>.data" as a table reads it from the
// storage directory (marker, random words, zlib stream, random words), decoded as the
// login history and as a record class with every kind of field. See TableFileCheck for
// what must hold; table_records fuzzes the payload inside the zlib stream.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "orvex/data/cache/TableFile.h"
#include "orvex/data/cache/ZlibCodec.h"
#include "support/FuzzEnvironment.h"
#include "support/TableFileCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::support::prepareProcess();
    fuzz::support::prepareTableClasses();
    return 0;
}

namespace {

bool hasKnownFault(std::string_view bytes) {
    using orvex::data::cache::TableFile;
    if (!fuzz::support::skipKnownFaults() || bytes.size() < TableFile::MIN_SIZE)
        return false;
    auto payload = orvex::data::cache::ZlibCodec::inflate(bytes.substr(TableFile::HEAD_SIZE));
    return payload &&
           fuzz::support::jsonNestingDepth(payload.value()) > fuzz::support::KNOWN_FAULT_JSON_DEPTH;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::support::asText(data, size);
    if (hasKnownFault(bytes))
        return -1;
    fuzz::support::checkTableFile(bytes);
    return 0;
}
