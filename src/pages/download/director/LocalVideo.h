#pragma once
// Where a lesson video is played from: its downloaded file, when a download task holds
// that address complete and the file in "videos/" is its own and whole, else the web
// address.
//
//   addressOf(URL) ... the path of the file when some task has a video of exactly that
//                      address that may be played from it (LoadingTask::playableFile:
//                      LOADED, the file it recorded (or, from an older task file, its
//                      plain name) claimed by no other address, whole and of the size
//                      written); otherwise URL unchanged. A video recorded as complete
//                      whose file is not usable counts as not loaded from then on.
//   isWhole(file) .... loadTask::WholeFile: a file cut short falls back to the address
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
