#pragma once
// One play of one address: the threads, queues and clock behind a VideoStream.
//
//   read thread ....... opens the address (FFmpeg's own protocols: file, or http with byte
//                       ranges), demuxes into the packet queues, performs seeks, and judges
//                       the buffer (full, empty, flushed) and the end of playback
//   video thread ...... decodes, converts to YUV 4:2:0, fills the picture ring
//   audio thread ...... decodes, resamples to the device format, stretches to the rate
//                       (TempoFilter), fills the sample ring
//   audio device ...... SDL's thread pulls samples and sets the master clock
//   loop thread ....... present() shows the picture due on the clock, once per frame
//
// Threads never call the listener: they post to the loop, and a posted notification is
// dropped once the session is closed.
//
// NOTE: every public member except the constructor's callbacks runs on the loop thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/loop/Loop.h"
#include "platform/media/AudioChunk.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/Decoder.h"
#include "platform/media/FfmpegHandles.h"
#include "platform/media/FrameQueue.h"
#include "platform/media/MediaClock.h"
#include "platform/media/PacketQueue.h"
#include "platform/media/VideoFrame.h"
#include "platform/media/VideoMetadata.h"
#include "platform/media/VideoStreamEvent.h"
#include "platform/media/VideoStreamOptions.h"

struct SwsContext;
struct SDL_Thread;

namespace platform::media {

class StreamSession : public std::enable_shared_from_this<StreamSession> {
public:
    using Notify = std::function<void(VideoStreamEvent)>;
    using Show = std::function<void(const AVFrame& yuv420)>;

    StreamSession(Loop& loop, std::string address, VideoStreamOptions options, Notify notify);
    ~StreamSession();
    StreamSession(const StreamSession&) = delete;
    StreamSession& operator=(const StreamSession&) = delete;

    void start();
    // Stops and joins every thread and releases every buffer; nothing is notified afterwards.
    void close();

    void setPaused(bool paused);
    bool paused() const;
    void seek(double seconds);
    void setVolume(double volume) { volume_ = static_cast<float>(volume); }
    // Media seconds played per second (0.5 to 2); the audio keeps its pitch.
    void setRate(double rate);

    // Seconds, within [0, length] once the length is known.
    double currentTime() const;
    std::int64_t bytesLoaded() const { return bytesLoaded_.load(); }
    std::int64_t bytesTotal() const { return bytesTotal_.load(); }
    VideoMetadata metadata() const;
    // Started (opened) and not yet played to its end.
    bool playing() const;
    bool opened() const { return opened_.load(); }
    // The connection failed (broke, timed out, or a seek could not reach the data) before all
    // of the data arrived: the BufferFlushed that follows ends a broken download, not the file.
    bool dataLost() const { return dataLost_.load(); }
    // Media seconds of the picture present() showed last; negative before the first one.
    double shownTime() const { return shownPts_; }

    // Once per loop frame: hands the picture that is due now to show (when it changed), and
    // judges the buffer, which the read thread cannot do while it waits for the network.
    void present(const Show& show);

private:
    enum class Buffer { Filling, Full };
    struct SeekRequest {
        double target = 0;
        bool startedPosted = false;
    };

    void post(VideoStreamEvent event);
    // FFmpeg's interrupt callback: closing, or a connection that stalled (watchStall).
    static int interrupted(void* self);
    // Read thread: an FFmpeg call that may wait for the network begins; the stall watch
    // counts from here or from the last byte that arrived.
    void watchStall();
    bool stalled();

    void readMain();
    bool openInput();
    CodecContextPtr openCodec(int streamIndex);
    void readLoop();
    void handleSeek();
    void judgeBuffer();
    void reachEnd(bool endOfFile);
    bool queuesFull() const;
    bool decodedReady() const;
    void updateGate();           // mutex_ held
    void starve();               // a consumer ran dry while playing (any thread)
    double bufferedEnd() const;  // mutex_ held: where the data of every stream reaches
    void noteBytes();
    double seconds(std::int64_t timestamp, AVRational timeBase) const;
    double dropBefore(int serial, bool video) const;

    void videoMain();
    bool toYuv420(AVFrame& source, AVFrame& target);
    void audioMain();
    void fillAudio(float* out, int frames);

    Loop& loop_;
    const std::string address_;
    const VideoStreamOptions options_;
    Notify notify_;
    bool closed_ = false;  // loop thread

    std::atomic<bool> abort_{false};
    // An SDL thread: it opens the audio device, and SDL frees the per-thread state it keeps
    // for such calls only on threads of its own.
    SDL_Thread* readThread_ = nullptr;
    std::thread videoThread_;
    std::thread audioThread_;

    // Set by the read thread before opened_ turns true, constant afterwards.
    FormatContextPtr input_;
    int videoIndex_ = -1;
    int audioIndex_ = -1;
    double startOffset_ = 0;
    double frameDuration_ = 0.04;
    std::unique_ptr<Decoder> videoDecoder_;
    std::unique_ptr<Decoder> audioDecoder_;
    std::unique_ptr<AudioOutput> audioOut_;
    std::atomic<bool> opened_{false};

    // The stall watch (read thread; FFmpeg calls interrupted() on it). FFmpeg's rw_timeout
    // ends one wait only: probing and the next packet would each wait as long again. Once
    // nothing has arrived for ioTimeoutMs every further call of the connection is cut at
    // once, until a seek asks for data anew.
    AVFormatContext* watched_ = nullptr;  // the input, from before it is opened
    std::int64_t watchedBytes_ = -1;
    std::chrono::steady_clock::time_point watchedSince_;
    bool stalled_ = false;

    PacketQueue videoPackets_;
    PacketQueue audioPackets_;
    FrameQueue<VideoFrame> pictures_{3};
    FrameQueue<AudioChunk> samples_{9};
    MediaClock clock_;
    SwsContext* scaler_ = nullptr;  // video thread

    // Shared between the loop thread and the read thread.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    VideoMetadata metadata_;
    std::optional<SeekRequest> seekRequest_;
    bool paused_ = false;
    Buffer buffer_ = Buffer::Filling;
    bool endOfData_ = false;
    bool stopped_ = false;
    // From taking a seek request until the queues are cut and the clock moved: the old
    // buffers must not be judged full for the new position meanwhile.
    bool seeking_ = false;
    double bufferedEnd_[2] = {0, 0};  // video, audio: end of the last packet read, seconds
    // Where the buffered data ended when playback last starved: refilling needs new data
    // beyond it (decoders hold a few frames back, so the old data alone would starve again).
    double starvedEnd_ = -std::numeric_limits<double>::infinity();

    // Where the decoders start keeping frames after a seek.
    mutable std::mutex dropMutex_;
    double dropTarget_ = 0;
    int dropVideoSerial_ = -1;
    int dropAudioSerial_ = -1;

    std::atomic<bool> gate_{false};  // samples and pictures may flow
    std::atomic<float> volume_{1.0f};
    std::atomic<double> rate_{1.0};
    std::atomic<std::int64_t> bytesLoaded_{0};
    std::atomic<std::int64_t> bytesTotal_{0};
    std::atomic<bool> dataLost_{false};
    // Serial of the newest picture / sample chunk the decoder threads have published.
    std::atomic<int> videoOutputSerial_{-1};
    std::atomic<int> audioOutputSerial_{-1};
    std::atomic<int> audioDrainedSerial_{-1};
    std::atomic<int> videoDrainedSerial_{-1};

    // present() only.
    int shownSerial_ = -1;
    double shownEnd_ = 0;
    double shownPts_ = -1;
};

}  // namespace platform::media
