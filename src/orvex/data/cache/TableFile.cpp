/*
 * Stores a table's record list in one file and loads it again. Writing serialises the list,
 * compresses it and wraps it between a head and a tail with random words; reading cuts those off,
 * inflates the middle and decodes it. encodeFile and decodeFile work on bytes alone, while
 * readRecords and writeRecords add the file access. A failed read is traced and gives an empty
 * list, whereas a failed file write is returned to the caller.
 */
#include "orvex/data/cache/TableFile.h"

#include <random>
#include <utility>

#include "orvex/data/cache/RecordSerializer.h"
#include "orvex/data/cache/ZlibCodec.h"
#include "platform/fs/Files.h"
#include "platform/system/Trace.h"

namespace orvex::data::cache {

namespace {

// Shifts put the high byte first on any machine: 0x1A2D2BA0 is appended as 1A 2D 2B A0.
void appendWord(std::string& out, std::uint32_t word) {
    out.push_back(static_cast<char>((word >> 24) & 0xFFu));
    out.push_back(static_cast<char>((word >> 16) & 0xFFu));
    out.push_back(static_cast<char>((word >> 8) & 0xFFu));
    out.push_back(static_cast<char>(word & 0xFFu));
}

// A uniform real in [0, 4294967295) truncated to an integer: a uniform integer in
// [0, 4294967294].
void appendRandomWords(std::string& out) {
    // Seeded once per process and shared by later calls, so the words differ between head and tail
    // and from one write to the next.
    static std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<std::uint32_t> draw(0u, 4294967294u);
    for (int i = 0; i < 4; ++i) appendWord(out, draw(engine));
}

// The extension is appended to the name, not substituted, so a name such as "a.b" gives
// "a.b.data".
TableFile::Path fileIn(const TableFile::Path& folder, const std::string& name) {
    return folder / (name + std::string(TableFile::EXTENSION));
}

}  // namespace

TableFile::TableFile(const std::string& name, RecordClass recordClass)
    : TableFile(name, std::move(recordClass), platform::fs::storageDirectory()) {}

TableFile::TableFile(const std::string& name, RecordClass recordClass, const Path& folder)
    : recordClass_(std::move(recordClass)), path_(fileIn(folder, name)) {
    // A throw-away record registers the record class's alias before anything is read.
    recordClass_.create()->destroy();
}

TableFile::~TableFile() = default;

// The path is empty after dropFile(), and the table then counts as having no file.
bool TableFile::hasFile() const {
    return !path_.empty() && platform::fs::exists(path_);
}

TableFile::RecordList TableFile::readRecords() const {
    if (!hasFile())
        return {};
    auto bytes = platform::fs::readFile(path_);
    if (!bytes) {
        platform::system::trace("cache: cannot read " + path_.string() + " (" + bytes.error().message +
                                "); the table starts empty");
        return {};
    }
    auto records = decodeFile(bytes.value(), recordClass_);
    if (!records) {
        platform::system::trace("cache: " + path_.string() + " is damaged (" + records.error().message +
                                "); the table starts empty");
        return {};
    }
    return std::move(records).value();
}

platform::Result<void> TableFile::writeRecords(const RecordList& records) const {
    // After dropFile() there is no target left, so the write is refused before any encoding is
    // done.
    if (path_.empty())
        return platform::Error{0, "the table has no file"};
    return platform::fs::writeFileAtomic(path_, encodeFile(recordClass_, records));
}

std::string TableFile::encodeFile(const RecordClass& recordClass, const RecordList& records) {
    const std::string payload = ZlibCodec::compress(RecordSerializer::writeList(recordClass, records));
    std::string file;
    file.reserve(MIN_SIZE + payload.size());
    appendWord(file, MARKER);
    appendRandomWords(file);
    file += payload;
    appendRandomWords(file);
    return file;
}

platform::Result<TableFile::RecordList> TableFile::decodeFile(std::string_view bytes,
                                                              const RecordClass& recordClass) {
    // Keeps the subtraction below from wrapping round. A file of exactly 36 bytes passes with an
    // empty payload, which inflate then refuses.
    if (bytes.size() < MIN_SIZE) {
        return platform::Error{0, "the file is " + std::to_string(bytes.size()) + " bytes, shorter than " +
                                      std::to_string(MIN_SIZE)};
    }
    // Skips 20 bytes at the front and leaves 16 at the end: a 136-byte file has a payload of 100
    // bytes.
    auto text = ZlibCodec::inflate(bytes.substr(HEAD_SIZE, bytes.size() - MIN_SIZE));
    if (!text)
        return text.error();
    return RecordSerializer::readList(text.value(), recordClass);
}

}  // namespace orvex::data::cache
