#pragma once
// The study journal's file: one entry per line, each a checksum and a JSON text,
//
//   <CRC-32 of the JSON text, 8 lowercase hex digits> <JSON text>\n
//
// Entries are only ever appended, or the whole file is replaced atomically. A process
// killed during an append leaves a last line without its newline (or with a wrong
// checksum): reading skips it, so the file stays readable at every byte. A line in the
// middle that does not check (a damaged disk) is skipped as well and counted.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/record/FileWriter.h"
#include "platform/Result.h"

namespace app::record {

class JournalFile {
public:
    struct Contents {
        std::vector<nlohmann::ordered_json> entries;
        std::size_t damaged = 0;  // lines skipped, a torn last one included
        bool torn = false;        // the file does not end with a whole line
    };

    JournalFile(std::filesystem::path path, FileWriter& writer);

    const std::filesystem::path& path() const { return path_; }

    // A missing file reads as no entries.
    Contents read() const;
    platform::Result<void> append(const nlohmann::ordered_json& entry);
    platform::Result<void> replace(const std::vector<nlohmann::ordered_json>& entries);

    static std::string line(const nlohmann::ordered_json& entry);
    // The entry of one line without its newline; null when it does not check.
    static nlohmann::ordered_json parseLine(std::string_view line);

private:
    std::filesystem::path path_;
    FileWriter* writer_;
};

}  // namespace app::record
