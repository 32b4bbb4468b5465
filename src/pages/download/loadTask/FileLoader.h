#pragma once
// The one downloader of the download tasks' videos: strictly one video at a time, in
// the order they were asked for (a queue without bound), into "videos/" of the storage
// directory.
//
//   addVideo ..... LOADED, already downloading, queued or waiting to be tried again:
//                  nothing. Another video downloading: WAIT, queued. Otherwise it starts:
//                  LOADING with the share already held, a GET of its address.
//   progress ..... LOADING with bytes held / bytes in total, reported at the first
//                  report and then when the share changes by a thousandth or more;
//                  without a total (a chunked body) received / (received + UNKNOWN_HALF),
//                  which moves with the bytes and stays below the whole until the end
//   checks ....... the answer is refused before its body is stored when its Content-Type
//                  is text/* or its range is not the one asked for (ResumedAnswer), and
//                  when the length it announces does not fit the free space; a body
//                  complete is kept only when it is a whole video (WholeFile)
//   completion ... the file is renamed into "videos/" under the name its task chooses
//                  (VideoFiles::nameFor; replacing a file of that name that no other
//                  address claims), the video records it and becomes LOADED; then the
//                  first queued video starts, else the loader is idle
//   resumption ... what arrived stays in "downloading/<partialName>"; the next download of
//                  the video asks for the rest (Range, and If-Range with the validator of
//                  the first answer, recorded in the task file) and goes on after those
//                  bytes when the answer is that range (206); a whole answer (200, or a
//                  changed validator) replaces them; a range refused (416) or not as
//                  asked starts again from the first byte
//   failure ...... (transport, HTTP status >= 400, no HTTP client) the video waits (WAIT)
//                  and is tried again after RETRY_DELAYS_MS (5 s, 30 s, 2 min; an attempt
//                  that received bytes starts the count again), while the loader goes on
//                  with the next; after the last one, and at once for an answer that is
//                  not a video, the video is READY again, the task's other videos leave
//                  the loader and the task is told it failed (ERROR)
//   disk ......... a full volume (the length announced above the free space, ENOSPC,
//                  EFBIG) or download folders that cannot be written (EROFS, EACCES): every
//                  download stops (READY; what is whole stays, the partial file is kept)
//                  and the alarm says why once (DiskTroubles; by default a popup)
//   removeVideo .. LOADED: nothing. Queued or waiting to be tried again: out, READY.
//                  Downloading: aborted (what arrived stays for the next time), the first
//                  queued video starts, READY.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "pages/download/loadTask/DiskTrouble.h"
#include "pages/download/loadTask/ResumedAnswer.h"
#include "pages/download/loadTask/Video.h"
#include "platform/WeakRef.h"
#include "platform/loop/Timer.h"
#include "platform/net/BodyPlacement.h"
#include "platform/net/HttpTransfer.h"

namespace platform::net {
struct HttpResponse;
struct HttpFailure;
}  // namespace platform::net

namespace pages::download::loadTask {

class FileLoader : public platform::WeakReferenceable {
public:
    using VideoRef = std::shared_ptr<Video>;
    using Alarm = std::function<void(std::string_view text)>;

    static constexpr std::string_view FOLDER = "videos";
    static constexpr std::string_view PARTIAL_FOLDER = "downloading";
    // Bytes at which a body of unknown length counts as half received.
    static constexpr std::uint64_t UNKNOWN_HALF = 64ull << 20;
    // The waits before the tries after a failure; then the task fails.
    static constexpr platform::Millis RETRY_DELAYS_MS[] = {5000, 30000, 120000};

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
    // Waiting to be tried again after a failure.
    bool isRetrying(const Video* video) const;
    bool isIdle() const { return !current_; }

    // Told when a full or read-only disk stopped the downloads (default: a popup).
    void setAlarm(Alarm alarm) { alarm_ = std::move(alarm); }

    // <storage>/videos and the file a video claims (by its name before it has one).
    std::filesystem::path folder() const;
    std::filesystem::path fileOf(const Video& video) const;
    // <storage>/downloading/<partialName>: what arrived of the video's download.
    std::filesystem::path partialOf(const Video& video) const;

private:
    // What the current attempt asked for and what its answer turned out to be.
    struct Attempt {
        enum class Refusal { None, NotVideo, RangeMismatch, NoSpace };
        ResumePlan plan;
        std::uint64_t base = 0;  // bytes of the file before this answer's body
        Video::Partial record;
        bool recordChanged = false;
        bool gotBytes = false;
        Refusal refusal = Refusal::None;
    };
    struct Retry {
        VideoRef video;
        platform::Timer timer;
    };

    std::filesystem::path storage() const;
    void start(const VideoRef& video);
    void startNext();
    platform::net::BodyPlacement place(const platform::net::HttpResponse& head);
    void takeRecord();
    void progressed(std::uint64_t received, std::uint64_t total);
    void completed(platform::net::HttpResponse& response);
    void transferFailed(const platform::net::HttpFailure& failure);
    // A failure worth another try (a network lost, a server down).
    void failed(const std::string& why);
    // The current video fails for good; an answer that is not a video leaves nothing.
    void giveUp(const std::string& why, bool dropPartial);
    // Starts the current video again from its first byte.
    void restartFromZero(const std::string& why);
    void stopForDisk(DiskTrouble trouble, const std::string& why);
    void retryDue(Video* video);
    void clearOldPartials();

    mutable std::filesystem::path storage_;
    bool partialsCleared_ = false;
    VideoRef current_;
    std::deque<VideoRef> queue_;
    std::list<Retry> retrying_;
    // Failures in a row of the videos downloading, queued again or waiting to be tried.
    std::unordered_map<const Video*, int> failures_;
    Attempt attempt_;
    platform::net::HttpTransfer transfer_;
    int reportedPermille_ = -1;
    Alarm alarm_;
};

}  // namespace pages::download::loadTask
