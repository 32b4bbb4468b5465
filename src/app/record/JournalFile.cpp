/*
 * Turns JSON entries into checksummed lines and back. Writing goes through the FileWriter, while
 * reading takes the whole file at once and sorts its lines into entries and a count of damaged
 * ones. Appending does not look at how the file ends, so after a torn line the caller must replace
 * the file first, or the new entry would join the broken line.
 */
#include "app/record/JournalFile.h"

#include <cstdio>
#include <utility>

#include <zlib.h>

#include "platform/fs/Files.h"

namespace app::record {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t CHECKSUM_DIGITS = 8;

// Zero padding keeps the checksum at exactly 8 characters, which parseLine() relies on to find the
// space and the text. The extra byte of the buffer is for the terminator.
std::string checksum(std::string_view text) {
    const auto crc = ::crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    char digits[CHECKSUM_DIGITS + 1];
    std::snprintf(digits, sizeof digits, "%08lx", static_cast<unsigned long>(crc));
    return std::string(digits, CHECKSUM_DIGITS);
}

}  // namespace

// Only the writer's address is kept, so the writer must outlive this object.
JournalFile::JournalFile(std::filesystem::path path, FileWriter& writer)
    : path_(std::move(path)), writer_(&writer) {}

// Invalid UTF-8 is replaced rather than making dump() throw. The checksum covers the text after
// that replacement, the same bytes that are read back.
std::string JournalFile::line(const Json& entry) {
    // dump() escapes every control character, so the text never holds a newline.
    const std::string text = entry.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string out = checksum(text);
    out.append(" ").append(text).append("\n");
    return out;
}

Json JournalFile::parseLine(std::string_view line) {
    // At least one character must follow the 8 digits and the space, so a line of 9 characters or
    // fewer is refused.
    if (line.size() <= CHECKSUM_DIGITS + 1 || line[CHECKSUM_DIGITS] != ' ')
        return nullptr;
    const std::string_view text = line.substr(CHECKSUM_DIGITS + 1);
    if (line.substr(0, CHECKSUM_DIGITS) != checksum(text))
        return nullptr;
    // Parsing without exceptions gives a discarded value on bad JSON. That is no object, so it
    // ends as null like any other JSON that is not an object.
    Json entry = Json::parse(text, nullptr, false);
    return entry.is_object() ? entry : Json(nullptr);
}

JournalFile::Contents JournalFile::read() const {
    Contents contents;
    if (!platform::fs::exists(path_))
        return contents;
    auto bytes = platform::fs::readFile(path_);
    if (!bytes.ok()) {
        contents.damaged = 1;
        return contents;
    }
    const std::string& text = bytes.value();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // The last piece has no newline and is not parsed, even if its checksum would hold.
        if (end == std::string::npos) {
            contents.torn = true;
            ++contents.damaged;
            break;
        }
        Json entry = parseLine(std::string_view(text).substr(start, end - start));
        if (entry.is_null())
            ++contents.damaged;
        else
            contents.entries.push_back(std::move(entry));
        start = end + 1;
    }
    return contents;
}

platform::Result<void> JournalFile::append(const Json& entry) {
    return writer_->append(path_, line(entry));
}

platform::Result<void> JournalFile::replace(const std::vector<Json>& entries) {
    std::string bytes;
    for (const Json& entry : entries) bytes += line(entry);
    return writer_->replace(path_, bytes);
}

}  // namespace app::record
