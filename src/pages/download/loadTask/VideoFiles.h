#pragma once
// Which address owns which file of "videos/", judged over every task of one director
// (each video claims at most one file: Video::file).
//
//   nameFor(video) ....... the name a finished download of the video is stored under:
//                          its own name (Video::nameOf) unless a video of another address
//                          claims a file of that name; then the name with 8 hex digits of
//                          its address's hash before the extension ("high-1a2b3c4d.mp4"),
//                          16 when that is claimed too, then "-2", "-3", … after them
//   contested(video) ..... a video of another address claims the same file, and its claim
//                          is as strong: a recorded claim is contested only by another
//                          recorded one, an assumed claim by any (old task files where two
//                          addresses of one name were saved as complete)
//   intact(video, folder)  its file is there and whole (WholeFile), of the size recorded
//   usable(video, folder)  LOADED, claiming a file, not contested, intact: the player may
//                          play it from that file
//
// Videos of one address in several tasks share their file. Without a task list (a task
// made alone) no other address claims anything.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WeakRef.h"

namespace pages::download::loadTask {

class LoadingTask;
class Video;

class VideoFiles : public platform::WeakReferenceable {
public:
    using Tasks = std::vector<std::shared_ptr<LoadingTask>>;

    explicit VideoFiles(const Tasks* tasks = nullptr) : tasks_(tasks) {}

    std::string nameFor(const Video& video) const;
    bool contested(const Video& video) const;
    static bool intact(const Video& video, const std::filesystem::path& folder);
    bool usable(const Video& video, const std::filesystem::path& folder) const;

private:
    bool claimedByAnother(std::string_view file, const std::string& URL) const;

    const Tasks* tasks_;
};

}  // namespace pages::download::loadTask
