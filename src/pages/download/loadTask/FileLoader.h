#pragma once
// The one downloader of the download tasks' videos: strictly one video at a time, in
// the order they were asked for (a queue without bound), into "videos/" of the storage
// directory.
//
//   addVideo ..... LOADED, already downloading or already queued: nothing. Another video
//                  downloading: WAIT, queued. Otherwise it starts: LOADING 0, a plain GET
//                  of its address (no extra headers).
//   progress ..... LOADING with bytes received / bytes in total, reported at the first
//                  report and then when the share changes by a thousandth or more;
//                  without a total (a chunked body) received / (received + UNKNOWN_HALF),
//                  which moves with the bytes and stays below the whole until the end
//   completion ... the file is renamed into "videos/" under the name its task chooses
//                  (VideoFiles::nameFor; replacing a file of that name that no other
//                  address claims), the video records it and becomes LOADED; then the
//                  first queued video starts, else the loader is idle
//   failure ...... (transport, HTTP status >= 400, a file that cannot be written) the video
//                  is READY again, the task's other queued videos leave the queue and the
//                  task is told it failed (ERROR); then the first queued video starts
//   removeVideo .. LOADED: nothing. Queued: out of the queue, READY. Downloading: aborted
//                  (what was received is dropped), the first queued video starts, READY.
//
// The body is streamed to "downloading/" of the storage directory while it arrives and
// renamed into "videos/" once complete, so memory stays bounded and a file in "videos/"
// is always complete. There is no resumption: a stopped video starts again from its
// first byte.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "pages/download/loadTask/Video.h"
#include "platform/WeakRef.h"
#include "platform/net/HttpTransfer.h"

namespace platform::net {
struct HttpResponse;
struct HttpFailure;
}  // namespace platform::net

namespace pages::download::loadTask {

class FileLoader : public platform::WeakReferenceable {
public:
    using VideoRef = std::shared_ptr<Video>;

    static constexpr std::string_view FOLDER = "videos";
    static constexpr std::string_view PARTIAL_FOLDER = "downloading";
    // Bytes at which a body of unknown length counts as half received.
    static constexpr std::uint64_t UNKNOWN_HALF = 64ull << 20;

    // The share of a body received (0 to 1); total 0 when it is not announced.
    static double shareOf(std::uint64_t received, std::uint64_t total);

    // The loader of the application's storage directory, created on first use.
    static FileLoader& instance();

    // An empty storage directory stands for the application's, looked up at the first
    // download.
    explicit FileLoader(std::filesystem::path storageDirectory = {});
    ~FileLoader() override;
    FileLoader(const FileLoader&) = delete;
    FileLoader& operator=(const FileLoader&) = delete;

    void addVideo(const VideoRef& video);
    void removeVideo(const VideoRef& video);

    // The video downloading now, or null.
    const VideoRef& current() const { return current_; }
    const std::deque<VideoRef>& queue() const { return queue_; }
    bool isQueued(const Video* video) const;
    bool isIdle() const { return !current_; }

    // <storage>/videos and the file a video claims (by its name before it has one).
    std::filesystem::path folder() const;
    std::filesystem::path fileOf(const Video& video) const;

private:
    std::filesystem::path storage() const;
    void start(const VideoRef& video);
    void startNext();
    void progressed(std::uint64_t received, std::uint64_t total);
    void completed(platform::net::HttpResponse& response);
    void failed(const std::string& why);

    mutable std::filesystem::path storage_;
    bool partialsCleared_ = false;
    VideoRef current_;
    std::deque<VideoRef> queue_;
    platform::net::HttpTransfer transfer_;
    int reportedPermille_ = -1;
};

}  // namespace pages::download::loadTask
