#pragma once
// The file of a cache table: "<name>.data" in the storage directory.
//
// Layout, integers big-endian:
//
//   offset   size  content
//   0        4     marker 0x1A2D2BA0
//   4        16    four random 32-bit words
//   20       n     the record list (RecordSerializer text) as one zlib stream
//   20 + n   16    four random 32-bit words
//
// The reader looks at neither the marker nor the random words: the payload is the
// file's bytes from offset 20 up to 16 bytes before its end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/data/cache/CacheData.h"
#include "orvex/data/cache/RecordClass.h"
#include "platform/Result.h"

namespace orvex::data::cache {

class TableFile {
public:
    using Record = std::shared_ptr<CacheData>;
    using RecordList = std::vector<Record>;
    using Path = std::filesystem::path;

    static constexpr std::uint32_t MARKER = 0x1A2D2BA0u;  // 9029102496 reduced modulo 2^32
    static constexpr std::size_t HEAD_SIZE = 20;
    static constexpr std::size_t TAIL_SIZE = 16;
    static constexpr std::size_t MIN_SIZE = HEAD_SIZE + TAIL_SIZE;
    static constexpr std::string_view EXTENSION = ".data";

    // The file lies in the storage directory, or in `folder` when one is given.
    TableFile(const std::string& name, RecordClass recordClass);
    TableFile(const std::string& name, RecordClass recordClass, const Path& folder);
    virtual ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    const RecordClass& recordClass() const { return recordClass_; }
    // Empty once the file reference has been dropped.
    const Path& filePath() const { return path_; }
    bool hasFile() const;

    // The stored records; an empty list when there is no file, or (with one trace line)
    // when the file is too short or its payload does not inflate or decode.
    RecordList readRecords() const;
    // Replaces the file in one atomic step (a reader sees the old or the new file).
    platform::Result<void> writeRecords(const RecordList& records) const;

    // The bytes of a table file holding `records`, with fresh random words.
    static std::string encodeFile(const RecordClass& recordClass, const RecordList& records);
    static platform::Result<RecordList> decodeFile(std::string_view bytes, const RecordClass& recordClass);

protected:
    void dropFile() { path_.clear(); }

private:
    RecordClass recordClass_;
    Path path_;
};

}  // namespace orvex::data::cache
