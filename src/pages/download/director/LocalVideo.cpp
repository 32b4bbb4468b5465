#include "pages/download/director/LocalVideo.h"

#include "pages/download/director/Director.h"
#include "pages/download/loadTask/LoadingTask.h"
#include "pages/download/loadTask/WholeFile.h"

namespace pages::download::director {

bool LocalVideo::isWhole(const std::filesystem::path& file) {
    return loadTask::WholeFile::check(file);
}

std::string LocalVideo::addressOf(const std::string& URL) {
    return addressOf(Director::instance(), URL);
}

std::string LocalVideo::addressOf(const Director& director, const std::string& URL) {
    if (URL.empty())
        return URL;
    // A copy: a task that finds its file gone tells its view, which may change the list.
    const Director::TaskList tasks = director.tasks();
    for (const auto& task : tasks) {
        if (!task)
            continue;
        if (const auto video = task->findVideo(URL))
            if (auto file = task->playableFile(*video))
                return file->string();
    }
    return URL;
}

}  // namespace pages::download::director
