// Table payloads: the input is the text inside a table file's zlib stream (the record
// serialiser's JSON); it is compressed and framed as a table file, so the mutations reach
// the record decoding instead of dying in zlib's checksum. See TableFileCheck for what
// must hold.

#include <cstddef>
#include <cstdint>
#include <string>

#include "orvex/data/cache/TableFile.h"
#include "orvex/data/cache/ZlibCodec.h"
#include "support/FuzzEnvironment.h"
#include "support/TableFileCheck.h"

namespace {

constexpr std::size_t MOST_INPUT = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::support::prepareProcess();
    fuzz::support::prepareTableClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > MOST_INPUT)
        return -1;
    using orvex::data::cache::TableFile;
    std::string file(TableFile::HEAD_SIZE, '\0');
    file += orvex::data::cache::ZlibCodec::compress(fuzz::support::asText(data, size));
    file.append(TableFile::TAIL_SIZE, '\0');
    fuzz::support::checkTableFile(file);
    return 0;
}
