#pragma once
// Whether a downloaded file is whole: a regular, readable, non-empty file; an MP4 or
// QuickTime file (one that begins with an "ftyp" box) must also consist of whole top-level
// boxes that end exactly at the end of the file and hold a "moov" box, so a file cut
// short does not count. The content itself is not decoded.

#include <filesystem>

namespace pages::download::loadTask {

class WholeFile {
public:
    static bool check(const std::filesystem::path& file);
};

}  // namespace pages::download::loadTask
