#include "pages/download/loadTask/FileLoader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "common/popup/Popup.h"
#include "pages/download/loadTask/VideoCreator.h"
#include "pages/download/loadTask/WholeFile.h"
#include "platform/fs/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Trace.h"

namespace pages::download::loadTask {

using platform::net::BodyPlacement;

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

std::filesystem::path FileLoader::partialOf(const Video& video) const {
    return storage() / PARTIAL_FOLDER / std::filesystem::path(video.partialName());
}

bool FileLoader::isQueued(const Video* video) const {
    return std::any_of(queue_.begin(), queue_.end(),
                       [video](const VideoRef& queued) { return queued.get() == video; });
}

bool FileLoader::isRetrying(const Video* video) const {
    return std::any_of(retrying_.begin(), retrying_.end(),
                       [video](const Retry& retry) { return retry.video.get() == video; });
}

void FileLoader::addVideo(const VideoRef& video) {
    if (!video || video->status() == Video::LOADED)
        return;
    // Asked twice (a waiting task started again): it keeps its place.
    if (video == current_ || isQueued(video.get()) || isRetrying(video.get()))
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
        failures_.erase(video.get());
        video->changeToReady();
        return;
    }
    if (auto it = std::find_if(retrying_.begin(), retrying_.end(),
                               [&](const Retry& retry) { return retry.video == video; });
        it != retrying_.end()) {
        retrying_.erase(it);
        failures_.erase(video.get());
        video->changeToReady();
        return;
    }
    if (video != current_)
        return;
    // What arrived stays in "downloading/", with the record that lets it continue.
    takeRecord();
    transfer_.abort();
    current_.reset();
    failures_.erase(video.get());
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

void FileLoader::clearOldPartials() {
    if (partialsCleared_)
        return;
    partialsCleared_ = true;
    // The temporary files of versions that could not continue a download.
    const std::filesystem::path partials = storage() / PARTIAL_FOLDER;
    auto entries = platform::fs::listRecursive(partials);
    if (!entries)
        return;
    for (const auto& entry : entries.value())
        if (entry.path.find(".part-") != std::string::npos)
            (void)platform::fs::removeFile(partials / entry.path);
}

void FileLoader::start(const VideoRef& video) {
    current_ = video;
    // The first report, however small, shows the video loading: its task may have been
    // told WAIT meanwhile by the videos queued behind it.
    reportedPermille_ = -1;
    attempt_ = Attempt{};
    const std::filesystem::path partial = partialOf(*video);
    const Video::Partial& record = video->partial();
    // Only bytes of a known length can be continued; the rest of them is asked for.
    if (auto held = platform::fs::fileSize(partial); held && record.total > 0 && held.value() < record.total)
        attempt_.plan = ResumePlan{held.value(), record};
    video->changeToLoading(attempt_.plan.ranged() ? shareOf(attempt_.plan.held, record.total) : 0);
    if (current_ != video)
        return;  // the notification stopped it again

    clearOldPartials();
    if (auto made = platform::fs::createDirectories(partial.parent_path()); !made) {
        const std::string why =
            "can't create " + partial.parent_path().string() + ": " + made.error().message;
        if (const DiskTrouble trouble = DiskTroubles::of(made.error().code); trouble != DiskTrouble::None)
            stopForDisk(trouble, why);
        else
            failed(why);
        return;
    }
    auto* client = platform::net::HttpClient::current();
    if (!client) {
        failed("no HTTP client is running");
        return;
    }
    platform::net::HttpRequest request;
    request.url = video->URL();
    if (attempt_.plan.ranged()) {
        request.headers.push_back({"Range", "bytes=" + std::to_string(attempt_.plan.held) + "-"});
        // Without a validator the range is judged by its start and the total alone.
        const std::string& validator = record.etag.empty() ? record.modified : record.etag;
        if (!validator.empty())
            request.headers.push_back({"If-Range", validator});
    }
    platform::net::HttpHandlers handlers;
    handlers.progress = [this](std::uint64_t received, std::uint64_t total) { progressed(received, total); };
    handlers.done = [this](platform::net::HttpResponse& response) { completed(response); };
    handlers.failed = [this](const platform::net::HttpFailure& failure) { transferFailed(failure); };
    transfer_ = client->continueDownload(
        std::move(request), partial.string(),
        [this](const platform::net::HttpResponse& head) { return place(head); }, std::move(handlers));
}

BodyPlacement FileLoader::place(const platform::net::HttpResponse& head) {
    const ResumedAnswer::Judgement judgement = ResumedAnswer::judge(attempt_.plan, head);
    switch (judgement.verdict) {
        case ResumedAnswer::Verdict::NotVideo:
            attempt_.refusal = Attempt::Refusal::NotVideo;
            return BodyPlacement::Refuse;
        case ResumedAnswer::Verdict::RangeMismatch:
            attempt_.refusal = Attempt::Refusal::RangeMismatch;
            return BodyPlacement::Refuse;
        default:
            break;
    }
    const bool append = judgement.verdict == ResumedAnswer::Verdict::Append;
    // The rest must fit; a whole answer frees the bytes it replaces.
    if (judgement.record.total > judgement.base) {
        const std::uint64_t needed = judgement.record.total - judgement.base;
        if (auto free = platform::fs::freeSpace(partialOf(*current_).parent_path());
            free && needed > free.value() + (append ? 0 : attempt_.plan.held)) {
            attempt_.refusal = Attempt::Refusal::NoSpace;
            return BodyPlacement::Refuse;
        }
    }
    attempt_.base = judgement.base;
    if (!(judgement.record == current_->partial())) {
        attempt_.record = judgement.record;
        attempt_.recordChanged = true;
    }
    return append ? BodyPlacement::Append : BodyPlacement::Restart;
}

void FileLoader::takeRecord() {
    if (!current_ || !attempt_.recordChanged)
        return;
    attempt_.recordChanged = false;
    current_->setPartial(attempt_.record);
    // Saved at once: a program killed now continues these bytes at its next start.
    if (VideoCreator* task = current_->task())
        task->changedVideoRecord();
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
    takeRecord();
    if (received > 0)
        attempt_.gotBytes = true;
    const std::uint64_t whole = total > 0 ? attempt_.base + total : 0;
    const double ratio = shareOf(attempt_.base + received, whole);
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
    takeRecord();
    if (!WholeFile::check(response.filePath)) {
        giveUp("the answer is not a whole video (" + std::to_string(response.bytesReceived) + " bytes of " +
                   (response.header("Content-Type").empty() ? "no type" : response.header("Content-Type")) +
                   ")",
               true);
        return;
    }
    // The name is chosen now, among the files claimed at this moment: one address never
    // replaces the file of another whose address ends alike.
    const VideoCreator* task = video->task();
    std::string name = task ? task->fileNameFor(*video) : video->name();
    const std::filesystem::path file = folder() / std::filesystem::path(name);
    auto made = platform::fs::createDirectories(file.parent_path());
    auto moved = made ? platform::fs::rename(response.filePath, file) : made;
    if (!moved) {
        const std::string why = "can't write " + file.string() + ": " + moved.error().message;
        if (const DiskTrouble trouble = DiskTroubles::of(moved.error().code); trouble != DiskTrouble::None)
            stopForDisk(trouble, why);
        else
            failed(why);
        return;
    }
    const auto size = platform::fs::fileSize(file);
    failures_.erase(video.get());
    video->clearPartial();
    video->setWritten(std::move(name), size ? size.value() : 0);
    // NOTE: the video stays current while its task hears of it, so a download asked for
    // meanwhile queues behind those already waiting.
    video->changeToLoaded();
    if (current_ == video) {
        current_.reset();
        startNext();
    }
}

void FileLoader::transferFailed(const platform::net::HttpFailure& failure) {
    if (!current_)
        return;
    // What arrived of a cut download continues next time: its record is saved first.
    takeRecord();
    using Kind = platform::net::HttpFailure::Kind;
    if (failure.kind == Kind::Refused) {
        switch (attempt_.refusal) {
            case Attempt::Refusal::NotVideo:
                giveUp("the answer is not a video (" + std::to_string(failure.id) + ")", true);
                return;
            case Attempt::Refusal::RangeMismatch:
                if (attempt_.plan.ranged())
                    restartFromZero("the answer is not the range asked for");
                else
                    giveUp("an answer of a range that was not asked for", true);
                return;
            case Attempt::Refusal::NoSpace:
                stopForDisk(DiskTrouble::Full, "the video does not fit the free space");
                return;
            default:
                break;
        }
    }
    const std::string why = std::to_string(failure.id) + " " + failure.text;
    if (const DiskTrouble trouble = DiskTroubles::of(failure.fileError); trouble != DiskTrouble::None) {
        stopForDisk(trouble, why + " (errno " + std::to_string(failure.fileError) + ")");
        return;
    }
    if (failure.kind == Kind::HttpStatus && failure.id == 416 && attempt_.plan.ranged()) {
        restartFromZero(why);
        return;
    }
    // An attempt that brought bytes made progress: the count of tries starts again.
    if (attempt_.gotBytes)
        failures_.erase(current_.get());
    failed(why);
}

void FileLoader::failed(const std::string& why) {
    VideoRef video = current_;
    if (!video)
        return;
    const int count = failures_[video.get()];
    if (count >= int(std::size(RETRY_DELAYS_MS))) {
        giveUp(why, false);
        return;
    }
    failures_[video.get()] = count + 1;
    const platform::Millis delay = RETRY_DELAYS_MS[count];
    platform::system::trace("download: " + video->URL() + " failed: " + why + "; trying again in " +
                            std::to_string(delay / 1000) + " s");
    transfer_.abort();
    current_.reset();
    Retry& retry = retrying_.emplace_back();
    retry.video = video;
    retry.timer.start(delay, platform::TimerRepeat::Once,
                      [this, waiting = video.get()] { retryDue(waiting); });
    video->changeToWait();
    if (!current_)
        startNext();
}

void FileLoader::retryDue(Video* waiting) {
    auto it = std::find_if(retrying_.begin(), retrying_.end(),
                           [waiting](const Retry& retry) { return retry.video.get() == waiting; });
    if (it == retrying_.end())
        return;
    VideoRef video = std::move(it->video);
    retrying_.erase(it);
    // It was asked for before those waiting now.
    if (current_) {
        queue_.push_front(std::move(video));
        return;
    }
    start(video);
}

void FileLoader::giveUp(const std::string& why, bool dropPartial) {
    VideoRef video = current_;
    if (!video)
        return;
    platform::system::trace("download: " + video->URL() + " failed: " + why);
    transfer_.abort();
    current_.reset();
    failures_.erase(video.get());
    if (dropPartial) {
        // Not the video asked for: nothing of it is kept.
        (void)platform::fs::removeFile(partialOf(*video));
        video->clearPartial();
    }
    // The task stops as a whole: its videos still waiting would only hide the failure.
    if (VideoCreator* task = video->task()) {
        auto ofTask = [this, task](const VideoRef& other) {
            if (other->task() != task)
                return false;
            failures_.erase(other.get());
            other->setStatus(Video::READY);
            return true;
        };
        std::erase_if(queue_, ofTask);
        std::erase_if(retrying_, [&](const Retry& retry) { return ofTask(retry.video); });
    }
    video->changeToError();
    if (!current_)
        startNext();
}

void FileLoader::restartFromZero(const std::string& why) {
    VideoRef video = current_;
    if (!video)
        return;
    platform::system::trace("download: " + video->URL() + " starts again from its first byte: " + why);
    transfer_.abort();
    current_.reset();
    (void)platform::fs::removeFile(partialOf(*video));
    video->clearPartial();
    start(video);
}

void FileLoader::stopForDisk(DiskTrouble trouble, const std::string& why) {
    VideoRef video = current_;
    if (!video)
        return;
    platform::system::trace("download: " + video->URL() + " stopped: " + why);
    transfer_.abort();
    current_.reset();
    // The volume is shared: every download waiting would stop the same way.
    std::vector<VideoRef> stopped(queue_.begin(), queue_.end());
    queue_.clear();
    for (Retry& retry : retrying_) stopped.push_back(std::move(retry.video));
    retrying_.clear();
    failures_.clear();
    video->changeToReady();
    for (const VideoRef& other : stopped) other->changeToReady();
    const std::string_view text = DiskTroubles::textOf(trouble);
    if (alarm_)
        alarm_(text);
    else
        common::popup::Popup::pop(std::string(text));
}

}  // namespace pages::download::loadTask
