#pragma once
// The two ways the study journal writes its file: appending one record, and replacing the
// whole file at once. Tests derive from it to cut a write short at any byte, as a killed
// process would leave it.
//
//   append ... the bytes at the end of the file (created when missing), handed to the
//              system before it returns, so a process killed afterwards loses nothing
//   replace .. platform::fs::writeFileAtomic: the old file or the new one, never a part

#include <filesystem>
#include <string_view>

#include "platform/Result.h"

namespace app::record {

class FileWriter {
public:
    virtual ~FileWriter();

    virtual platform::Result<void> append(const std::filesystem::path& path, std::string_view bytes);
    virtual platform::Result<void> replace(const std::filesystem::path& path, std::string_view bytes);

    // The writer of the application's journals.
    static FileWriter& standard();
};

}  // namespace app::record
