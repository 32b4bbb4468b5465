#pragma once
// Whether a downloaded file is a whole video: a regular, readable file in the ISO media
// format (MP4, QuickTime): its first box one that opens such a file ("ftyp", or of an older
// QuickTime file "moov", "mdat", "free", "skip", "wide"), then whole top-level boxes that end
// exactly at the end of the file, one of them "moov". Only the box headers are read (each
// body is skipped), so a check of a large file costs a few reads. A file cut short, an HTML
// page of a network's login, random bytes or an empty file do not count. The content itself
// is not decoded.

#include <filesystem>

namespace pages::download::loadTask {

class WholeFile {
public:
    static bool check(const std::filesystem::path& file);
};

}  // namespace pages::download::loadTask
