#include "pages/download/loadTask/FileLoader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pages/download/loadTask/VideoCreator.h"
#include "platform/fs/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Trace.h"

namespace pages::download::loadTask {

FileLoader& FileLoader::instance() {
    // NOTE: never destroyed: it serves the director's tasks to the end of the process.
    static FileLoader* loader = new FileLoader();
    return *loader;
}

FileLoader::FileLoader(std::filesystem::path storageDirectory) : storage_(std::move(storageDirectory)) {}

FileLoader::~FileLoader() {
    transfer_.abort();
}

std::filesystem::path FileLoader::storage() const {
    if (storage_.empty())
        storage_ = platform::fs::storageDirectory();
    return storage_;
}

std::filesystem::path FileLoader::folder() const {
    return storage() / FOLDER;
}

std::filesystem::path FileLoader::fileOf(const Video& video) const {
    return folder() / std::filesystem::path(video.file().empty() ? video.name() : video.file());
}

bool FileLoader::isQueued(const Video* video) const {
    return std::any_of(queue_.begin(), queue_.end(),
                       [video](const VideoRef& queued) { return queued.get() == video; });
}

void FileLoader::addVideo(const VideoRef& video) {
    if (!video || video->status() == Video::LOADED)
        return;
    // Asked twice (a waiting task started again): it keeps its place.
    if (video == current_ || isQueued(video.get()))
        return;
    if (current_) {
        queue_.push_back(video);
        video->changeToWait();
        return;
    }
    start(video);
}

void FileLoader::removeVideo(const VideoRef& video) {
    if (!video || video->status() == Video::LOADED)
        return;
    if (auto it = std::find(queue_.begin(), queue_.end(), video); it != queue_.end()) {
        queue_.erase(it);
        video->changeToReady();
        return;
    }
    if (video != current_)
        return;
    transfer_.abort();
    current_.reset();
    startNext();
    video->changeToReady();
}

void FileLoader::startNext() {
    if (queue_.empty())
        return;
    VideoRef next = std::move(queue_.front());
    queue_.pop_front();
    start(next);
}

void FileLoader::start(const VideoRef& video) {
    current_ = video;
    // The first report, however small, shows the video loading: its task may have been
    // told WAIT meanwhile by the videos queued behind it.
    reportedPermille_ = -1;
    video->changeToLoading(0);
    if (current_ != video)
        return;  // the notification stopped it again

    const std::filesystem::path partials = storage() / PARTIAL_FOLDER;
    if (!partialsCleared_) {
        // What an earlier run left half-written is of no use: there is no resumption.
        partialsCleared_ = true;
        (void)platform::fs::removeTree(partials);
    }
    if (auto made = platform::fs::createDirectories(partials); !made) {
        failed("can't create " + partials.string() + ": " + made.error().message);
        return;
    }
    auto* client = platform::net::HttpClient::current();
    if (!client) {
        failed("no HTTP client is running");
        return;
    }
    platform::net::HttpRequest request;
    request.url = video->URL();
    platform::net::HttpHandlers handlers;
    handlers.progress = [this](std::uint64_t received, std::uint64_t total) { progressed(received, total); };
    handlers.done = [this](platform::net::HttpResponse& response) { completed(response); };
    handlers.failed = [this](const platform::net::HttpFailure& failure) {
        failed(std::to_string(failure.id) + " " + failure.text);
    };
    // The partial file is named after the video, so two downloads of one name never meet:
    // only one video downloads at a time.
    transfer_ = client->download(
        std::move(request), (partials / std::filesystem::path(video->name())).string(), std::move(handlers));
}

double FileLoader::shareOf(std::uint64_t received, std::uint64_t total) {
    if (total > 0)
        return std::min(1.0, double(received) / double(total));
    // No announced length (a chunked body): a share that grows with every byte and stays
    // below the whole, half at UNKNOWN_HALF bytes.
    return double(received) / (double(received) + double(UNKNOWN_HALF));
}

void FileLoader::progressed(std::uint64_t received, std::uint64_t total) {
    if (!current_)
        return;
    const double ratio = shareOf(received, total);
    // The task's percentage has one decimal: a share that has not moved by a thousandth
    // cannot change what it shows.
    const int permille = int(std::floor(ratio * 1000));
    if (permille == reportedPermille_)
        return;
    reportedPermille_ = permille;
    VideoRef video = current_;
    video->changeToLoading(ratio);
}

void FileLoader::completed(platform::net::HttpResponse& response) {
    VideoRef video = current_;
    if (!video)
        return;
    // The name is chosen now, among the files claimed at this moment: one address never
    // replaces the file of another whose address ends alike.
    const VideoCreator* task = video->task();
    std::string name = task ? task->fileNameFor(*video) : video->name();
    const std::filesystem::path file = folder() / std::filesystem::path(name);
    auto made = platform::fs::createDirectories(file.parent_path());
    auto moved = made ? platform::fs::rename(response.filePath, file) : made;
    if (!moved) {
        (void)platform::fs::removeFile(response.filePath);
        failed("can't write " + file.string() + ": " + moved.error().message);
        return;
    }
    const auto size = platform::fs::fileSize(file);
    video->setWritten(std::move(name), size ? size.value() : 0);
    // NOTE: the video stays current while its task hears of it, so a download asked for
    // meanwhile queues behind those already waiting.
    video->changeToLoaded();
    if (current_ == video) {
        current_.reset();
        startNext();
    }
}

void FileLoader::failed(const std::string& why) {
    VideoRef video = current_;
    if (!video)
        return;
    platform::system::trace("download: " + video->URL() + " failed: " + why);
    transfer_.abort();
    current_.reset();
    // The task stops as a whole: its videos still waiting would only hide the failure.
    if (VideoCreator* task = video->task()) {
        std::erase_if(queue_, [task](const VideoRef& queued) {
            if (queued->task() != task)
                return false;
            queued->setStatus(Video::READY);
            return true;
        });
    }
    video->changeToError();
    if (!current_)
        startNext();
}

}  // namespace pages::download::loadTask
