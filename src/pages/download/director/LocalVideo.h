#pragma once
// Where a lesson video is played from: its downloaded file, when a download task holds
// that address complete in "videos/" of the storage directory, else the web address.
//
//   addressOf(URL) ... the path of "videos/" + the video's name when some task has a
//                      video of exactly that address that is LOADED (or the task is
//                      LOADED) and its file is whole; otherwise URL unchanged
//   isWhole(file) .... a regular, readable, non-empty file; an MP4 or QuickTime file
//                      (one that begins with an "ftyp" box) must also consist of whole
//                      top-level boxes that end exactly at the end of the file and hold
//                      a "moov" box, so a file cut short falls back to the address
//
// The player asks for every video it starts, so a downloaded topic plays without the
// network for the quality whose address was downloaded, and any other quality streams.

#include <filesystem>
#include <string>

namespace pages::download::director {

class Director;

class LocalVideo {
public:
    // With the application's director.
    static std::string addressOf(const std::string& URL);
    static std::string addressOf(const Director& director, const std::string& URL);

    static bool isWhole(const std::filesystem::path& file);
};

}  // namespace pages::download::director
