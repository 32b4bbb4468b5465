/*
 * Answers who owns a file by scanning the videos of every task on each call, so a result holds
 * only until a claim changes. nameFor treats a claim of either kind as taken, while contested
 * weighs recorded claims against assumed ones. usable joins the status, that weighing and the
 * check on disk, leaving the disk reads for last.
 */
#include "pages/download/loadTask/VideoFiles.h"

#include <system_error>

#include "pages/download/loadTask/LoadingTask.h"
#include "pages/download/loadTask/Video.h"
#include "pages/download/loadTask/WholeFile.h"

namespace pages::download::loadTask {

bool VideoFiles::claimedByAnother(std::string_view file, const std::string& URL) const {
    if (!tasks_)
        return false;
    for (const auto& task : *tasks_)
        for (const auto& other : task->videos())
            if (other->URL() != URL && other->file() == file)
                return true;
    return false;
}

std::string VideoFiles::nameFor(const Video& video) const {
    const std::string& own = video.name();
    if (!claimedByAnother(own, video.URL()))
        return own;
    for (const int digits : {8, 16}) {
        std::string hashed = Video::nameWithHash(own, video.URL(), digits);
        if (!claimedByAnother(hashed, video.URL()))
            return hashed;
    }
    // Ends because the tasks hold finitely many claims, so some serial is free.
    for (int serial = 2;; ++serial) {
        std::string numbered = Video::nameWithHash(own, video.URL(), 16, serial);
        if (!claimedByAnother(numbered, video.URL()))
            return numbered;
    }
}

bool VideoFiles::contested(const Video& video) const {
    if (!tasks_ || video.file().empty())
        return false;
    // With one recorded and one assumed claim on a file, only the assumed one is contested; two of
    // equal kind contest each other.
    for (const auto& task : *tasks_)
        for (const auto& other : task->videos())
            if (other->URL() != video.URL() && other->file() == video.file() &&
                (other->fileRecorded() || !video.fileRecorded()))
                return true;
    return false;
}

bool VideoFiles::intact(const Video& video, const std::filesystem::path& folder) {
    if (video.file().empty())
        return false;
    const std::filesystem::path file = folder / video.file();
    if (!WholeFile::check(file))
        return false;
    // Zero means no size is known, so the box check alone decides.
    if (video.fileSize() == 0)
        return true;
    std::error_code error;
    return std::filesystem::file_size(file, error) == video.fileSize() && !error;
}

bool VideoFiles::usable(const Video& video, const std::filesystem::path& folder) const {
    return video.status() == Video::LOADED && !contested(video) && intact(video, folder);
}

}  // namespace pages::download::loadTask
