/*
 * Plays one address across several threads. A read thread opens the input and fills the packet
 * queues, decoder threads turn packets into pictures and sound chunks, and present() on the loop
 * and fillAudio() on the device take those out in step with clock_. Each seek flushes the queues
 * to a new serial, which travels with packets and output so that later stages can drop what is
 * older. The state under mutex_ is boiled down by updateGate() to one gate that lets sound and
 * clock move or stand. close() stops the threads before it frees what they use.
 */
#include "platform/media/StreamSession.h"

#include "platform/media/TempoFilter.h"

#include <SDL.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

namespace platform::media {

namespace {

// Compressed data held ahead of playback at most, whatever the read-ahead time says.
constexpr std::size_t MAX_QUEUED_BYTES = 32 * 1024 * 1024;
// How often an idle read thread looks at the buffer, the end and new requests.
constexpr auto IDLE_WAIT = std::chrono::milliseconds(10);
// Half a loop frame: a picture due within it is shown in this frame.
constexpr double PRESENT_SLACK = 0.008;
// Earlier than any finite time: as a drop target it drops nothing, and as a starve mark it asks
// for no extra data.
constexpr double NEVER = -std::numeric_limits<double>::infinity();
// The containers of web video and sound. Outside input never reaches FFmpeg's other
// demuxers (playlists, image sequences, text art and the like).
constexpr const char* VIDEO_FORMATS = "mov,matroska,webm,flv,mpegts,avi,mpeg,ogg,mp3,aac,wav";

bool isWebAddress(const std::string& address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

void initFfmpegOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        avformat_network_init();
        // Bad input is reported as a notification; FFmpeg's own complaints stay quiet.
        av_log_set_level(AV_LOG_FATAL);
    });
}

}  // namespace

StreamSession::StreamSession(Loop& loop, std::string address, VideoStreamOptions options, Notify notify)
    : loop_(loop), address_(std::move(address)), options_(options), notify_(std::move(notify)) {
    initFfmpegOnce();
}

StreamSession::~StreamSession() {
    close();
}

void StreamSession::start() {
    // The thread gets a bare pointer to the session, which stays valid because close(), also run
    // by the destructor, waits for the thread.
    readThread_ = SDL_CreateThread(
        [](void* self) {
            static_cast<StreamSession*>(self)->readMain();
            return 0;
        },
        "orbilo-read", this);
    if (readThread_ == nullptr) {
        post(VideoStreamEvent::NotFound);
    }
}

// The order matters. First the flags and aborts wake whatever waits. The read thread is waited for
// before the others because openInput() on it creates them. The device is closed before the
// decoders go, since fillAudio() asks audioDecoder_. Only when no producer or consumer runs are
// the rings cleared and the codecs, input and scaler freed. A second call does nothing.
void StreamSession::close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    abort_ = true;
    {
        std::lock_guard lock(mutex_);
        wake_.notify_all();
    }
    videoPackets_.abort();
    audioPackets_.abort();
    pictures_.abort();
    samples_.abort();
    if (readThread_ != nullptr) {
        SDL_WaitThread(readThread_, nullptr);
        readThread_ = nullptr;
    }
    if (audioOut_) {
        audioOut_->close();
    }
    if (videoThread_.joinable()) {
        videoThread_.join();
    }
    if (audioThread_.joinable()) {
        audioThread_.join();
    }
    videoPackets_.flush();
    audioPackets_.flush();
    pictures_.clearAll();
    samples_.clearAll();
    videoDecoder_.reset();
    audioDecoder_.reset();
    audioOut_.reset();
    watched_ = nullptr;
    input_.reset();
    sws_freeContext(scaler_);
    scaler_ = nullptr;
}

void StreamSession::setRate(double rate) {
    rate_ = std::clamp(rate, TempoFilter::SLOWEST, TempoFilter::FASTEST);
    // Without audio the wall clock carries the position; with audio the stretched samples do,
    // and the clock runs at the rate between their updates.
    clock_.setSpeed(rate_);
}

// The event holds only a weak pointer, so one still waiting in the loop neither keeps the session
// alive nor reaches it after its end. closed_ is tested when the event runs, so events posted
// before close() but not yet delivered are dropped.
void StreamSession::post(VideoStreamEvent event) {
    std::weak_ptr<StreamSession> weak = weak_from_this();
    loop_.post([weak, event] {
        auto self = weak.lock();
        if (self && !self->closed_ && self->notify_) {
            self->notify_(event);
        }
    });
}

// FFmpeg calls this during blocking input work; a nonzero answer makes it give up. That is how
// close() and a stalled connection get the read thread out of a call.
int StreamSession::interrupted(void* self) {
    auto* session = static_cast<StreamSession*>(self);
    return session->abort_.load() || session->stalled() ? 1 : 0;
}

// Starts a new waiting period from the present byte count; -1 stands for an input with no I/O
// context yet.
void StreamSession::watchStall() {
    watchedBytes_ = watched_ != nullptr && watched_->pb != nullptr ? watched_->pb->bytes_read : -1;
    watchedSince_ = std::chrono::steady_clock::now();
}

// Measures silence, not total time: with a limit of 10 s, a read that takes a minute goes on as
// long as the byte count is seen to change within each 10 s. Once true, the answer stays true
// until handleSeek() clears it.
bool StreamSession::stalled() {
    if (stalled_) {
        return true;
    }
    const std::int64_t bytes = watched_ != nullptr && watched_->pb != nullptr ? watched_->pb->bytes_read : -1;
    const auto now = std::chrono::steady_clock::now();
    if (bytes != watchedBytes_) {
        watchedBytes_ = bytes;
        watchedSince_ = now;
        return false;
    }
    stalled_ = now - watchedSince_ >= std::chrono::milliseconds(options_.ioTimeoutMs);
    return stalled_;
}

// Turns a stream timestamp into media seconds counted from the start of the input: 180000 at a
// time base of 1/90000 is 2 s, and with a start offset of 1.5 s it becomes 0.5 s.
double StreamSession::seconds(std::int64_t timestamp, AVRational timeBase) const {
    return static_cast<double>(timestamp) * av_q2d(timeBase) - startOffset_;
}

// ---- loop thread --------------------------------------------------------------------------

void StreamSession::setPaused(bool paused) {
    // Setting the state it already has posts no event.
    std::lock_guard lock(mutex_);
    if (paused_ == paused) {
        return;
    }
    paused_ = paused;
    updateGate();
    post(paused ? VideoStreamEvent::Paused : VideoStreamEvent::Unpaused);
}

bool StreamSession::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void StreamSession::seek(double seconds) {
    std::lock_guard lock(mutex_);
    // Before the start is announced, the read thread announces the seek after it.
    const bool announce = opened_.load();
    if (announce) {
        post(VideoStreamEvent::SeekStarted);
    }
    const bool announced = announce || (seekRequest_ && seekRequest_->startedPosted);
    // A newer request replaces one the read thread has not taken yet, so of several quick seeks
    // only the last target is sought. A target that is not finite becomes 0.
    seekRequest_ = SeekRequest{std::isfinite(seconds) ? seconds : 0.0, announced};
    wake_.notify_all();
}

double StreamSession::currentTime() const {
    if (!opened_) {
        return 0;
    }
    const double length = metadata().length;
    // The clock can stand a little before 0 or past the length, so the position is kept within
    // both; the upper bound applies only when the length is known.
    double t = std::max(0.0, clock_.get());
    if (length > 0) {
        t = std::min(t, length);
    }
    return t;
}

VideoMetadata StreamSession::metadata() const {
    std::lock_guard lock(mutex_);
    return metadata_;
}

// Pausing and refilling still count as playing; it is false before the input has opened and after
// the play has run out.
bool StreamSession::playing() const {
    std::lock_guard lock(mutex_);
    return opened_ && !stopped_;
}

void StreamSession::present(const Show& show) {
    if (!opened_) {
        return;
    }
    // Without pictures the loop's call still serves to notice a refilled buffer or the end.
    if (videoIndex_ < 0) {
        judgeBuffer();
        return;
    }
    const int serial = videoPackets_.serial();
    const double now = clock_.get();
    while (VideoFrame* picture = pictures_.readable()) {
        if (picture->serial != serial) {
            pictures_.pop();  // from before a seek
            continue;
        }
        // The first picture after a start or a seek shows at once, also while paused.
        const bool first = shownSerial_ != serial;
        // With the clock at 1.000, a picture at 1.005 is shown now and one at 1.010 waits for a
        // later call.
        if (!first && picture->pts > now + PRESENT_SLACK) {
            break;
        }
        VideoFrame* later = pictures_.next();
        // With the clock at 1.050, a picture at 1.00 is passed over when the next one, at 1.04, is
        // due as well. The first picture of a serial is exempt, so a seek gets a picture even when
        // decoding lags.
        if (!first && later != nullptr && later->serial == serial && later->pts <= now + PRESENT_SLACK) {
            pictures_.pop();  // late: its successor is due already
            continue;
        }
        if (show) {
            show(*picture->frame);
        }
        shownSerial_ = serial;
        shownEnd_ = picture->pts + picture->duration;
        shownPts_ = picture->pts;
        pictures_.pop();
        break;
    }
    // The drained mark is read before the ring size: the decoder thread commits its pictures
    // before it meets the end, so an empty ring seen after the mark means that none is still to
    // come. The video then counts as done once the last picture has had its time, or at once if
    // this serial showed none.
    if (videoDecoder_->drainedSerial() == serial && pictures_.size() == 0) {
        if (shownSerial_ != serial || now >= shownEnd_ - PRESENT_SLACK) {
            videoDrainedSerial_ = serial;
        }
    } else if (audioIndex_ < 0 && gate_ && shownSerial_ == serial && pictures_.size() == 0 &&
               now > shownEnd_ + PRESENT_SLACK) {
        starve();
    }
    judgeBuffer();
}

// ---- read thread ---------------------------------------------------------------------------

void StreamSession::readMain() {
    // A failed opening is reported unless close() caused it.
    if (!openInput()) {
        if (!abort_) {
            post(VideoStreamEvent::NotFound);
        }
        return;
    }
    readLoop();
}

// Returns null when there is no decoder or it cannot be opened; openInput() then goes on without
// that stream.
CodecContextPtr StreamSession::openCodec(int streamIndex) {
    AVStream* stream = input_->streams[streamIndex];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) {
        return nullptr;
    }
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0) {
        return nullptr;
    }
    context->pkt_timebase = stream->time_base;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "threads", "auto", 0);
    const int opened = avcodec_open2(context.get(), codec, &options);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    return opened < 0 ? nullptr : std::move(context);
}

bool StreamSession::openInput() {
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) {
        return false;
    }
    // Set before the input is opened, so that close() and the stall limit can break off the
    // opening too.
    raw->interrupt_callback.callback = &StreamSession::interrupted;
    raw->interrupt_callback.opaque = this;
    watched_ = raw;
    watchStall();

    // The address comes from outside: web addresses may reach only web protocols (also from
    // inside a playlist), everything else is a local file and nothing but a file.
    const bool web = isWebAddress(address_);
    std::string url = address_;
    // Without the prefix, a file name such as "part:1.mp4" would have the word before its colon
    // read as a protocol.
    if (!web && !url.starts_with("file:")) {
        url = "file:" + url;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", web ? "http,https,tcp,tls" : "file", 0);
    av_dict_set(&options, "format_whitelist", VIDEO_FORMATS, 0);
    // The option counts in microseconds: 5000 ms become 5000000. Widening comes before the
    // multiplication so that a long limit does not overflow.
    av_dict_set_int(&options, "rw_timeout", static_cast<std::int64_t>(options_.ioTimeoutMs) * 1000, 0);
    const int opened = avformat_open_input(&raw, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        watched_ = nullptr;
        return false;  // avformat_open_input freed the context
    }
    input_.reset(raw);
    watchStall();
    // abort_ is asked again afterwards because close() may come while the streams are being
    // examined.
    if (abort_ || avformat_find_stream_info(raw, nullptr) < 0 || abort_) {
        return false;
    }

    int video = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video >= 0 && (raw->streams[video]->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0) {
        video = -1;  // cover art of an audio file
    }
    // Naming the video stream as the related one makes FFmpeg prefer sound from the same program.
    const int audio =
        options_.audio ? av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, video, nullptr, 0) : -1;
    if (video >= 0) {
        if (CodecContextPtr codec = openCodec(video)) {
            videoDecoder_ = std::make_unique<Decoder>(std::move(codec), videoPackets_);
            const AVRational timeBase = raw->streams[video]->time_base;
            videoDecoder_->setUnseen([this, timeBase](const AVPacket& packet, int serial) {
                if (packet.pts == AV_NOPTS_VALUE || packet.duration <= 0) {
                    return false;
                }
                // videoMain drops a picture that ends at or before the target of its serial.
                return seconds(packet.pts + packet.duration, timeBase) <= dropBefore(serial, true);
            });
            videoIndex_ = video;
        }
    }
    if (audio >= 0) {
        if (CodecContextPtr codec = openCodec(audio)) {
            auto output = std::make_unique<AudioOutput>();
            // The decoder, output and index are stored only once the device has opened; otherwise
            // audioIndex_ keeps saying that there is no sound and the video plays by the wall
            // clock.
            if (output->open(codec->sample_rate, codec->ch_layout.nb_channels,
                             [this](float* out, int frames) { fillAudio(out, frames); })) {
                audioDecoder_ = std::make_unique<Decoder>(std::move(codec), audioPackets_);
                audioOut_ = std::move(output);
                audioIndex_ = audio;
            }
        }
    }
    if (videoIndex_ < 0 && audioIndex_ < 0) {
        return false;
    }

    // The offset and the frame duration are set before the decoder threads start, because those
    // read them without a lock.
    startOffset_ =
        raw->start_time != AV_NOPTS_VALUE ? static_cast<double>(raw->start_time) / AV_TIME_BASE : 0;
    VideoMetadata meta;
    if (raw->duration != AV_NOPTS_VALUE && raw->duration > 0) {
        meta.length = static_cast<double>(raw->duration) / AV_TIME_BASE;
    }
    if (videoIndex_ >= 0) {
        AVStream* stream = raw->streams[videoIndex_];
        meta.hasVideo = true;
        meta.width = stream->codecpar->width;
        meta.height = stream->codecpar->height;
        const AVRational rate = av_guess_frame_rate(raw, stream, nullptr);
        if (rate.num > 0 && rate.den > 0) {
            meta.frameRate = av_q2d(rate);
            // Stands in for pictures that carry no duration: 25 frames a second give 0.04 s.
            frameDuration_ = 1.0 / meta.frameRate;
        }
    }
    meta.hasAudio = audioIndex_ >= 0;
    if (raw->pb != nullptr) {
        const std::int64_t size = avio_size(raw->pb);
        if (size > 0) {
            bytesTotal_ = size;
        }
    }
    noteBytes();
    {
        // The clock, opened_ and the start events change under one lock. seek() tests opened_
        // under the same lock, so it cannot post its own event ahead of PlaybackStarted.
        std::lock_guard lock(mutex_);
        metadata_ = meta;
        // The clock follows the serial of the audio queue when there is sound, since the device
        // callback updates it under that serial.
        clock_.set(0, audioIndex_ >= 0 ? audioPackets_.serial() : videoPackets_.serial());
        opened_ = true;
        post(VideoStreamEvent::PlaybackStarted);
        post(VideoStreamEvent::Metadata);
    }
    if (videoIndex_ >= 0) {
        videoThread_ = std::thread([this] { videoMain(); });
    }
    if (audioIndex_ >= 0) {
        audioThread_ = std::thread([this] { audioMain(); });
        // The device starts last, when the output and decoder that fillAudio() uses are in place.
        audioOut_->start();
    }
    return true;
}

void StreamSession::readLoop() {
    PacketPtr packet(av_packet_alloc());
    while (!abort_) {
        // A waiting seek comes first, so that no more is read from the old position. It also
        // clears endOfData_, which is what gets the loop reading again after the end.
        handleSeek();
        judgeBuffer();
        bool idle = queuesFull();
        {
            std::lock_guard lock(mutex_);
            idle = idle || endOfData_;
        }
        if (idle) {
            std::unique_lock lock(mutex_);
            // A seek or close() ends the wait early; otherwise the loop comes round after 10 ms to
            // judge the buffer again.
            wake_.wait_for(lock, IDLE_WAIT, [&] { return abort_.load() || seekRequest_.has_value(); });
            continue;
        }
        // The time spent idle with full queues is no stall. Without this restart, the first read
        // after a long pause would be measured from the read before it and could be given up at
        // once.
        watchStall();
        const int got = av_read_frame(input_.get(), packet.get());
        if (got < 0) {
            if (abort_) {
                break;
            }
            if (got == AVERROR(EAGAIN)) {
                std::this_thread::sleep_for(IDLE_WAIT);
                continue;
            }
            // The end, or a connection that broke or stalled: what has arrived plays out.
            if (got != AVERROR_EOF) {
                dataLost_ = true;
            }
            reachEnd(got == AVERROR_EOF);
            continue;
        }
        noteBytes();
        const int index = packet->stream_index;
        // Packets of streams that are not played are released here; an absent stream's index of -1
        // matches no packet.
        if (index != videoIndex_ && index != audioIndex_) {
            av_packet_unref(packet.get());
            continue;
        }
        const bool video = index == videoIndex_;
        const std::int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (ts != AV_NOPTS_VALUE) {
            const double end =
                seconds(ts + std::max<std::int64_t>(packet->duration, 0), input_->streams[index]->time_base);
            std::lock_guard lock(mutex_);
            double& slot = bufferedEnd_[video ? 0 : 1];
            // Video packets come in decoding order, so their times can step back: after a packet
            // ending at 0.16, one ending at 0.08 must not shrink what is buffered.
            slot = std::max(slot, end);
        }
        (video ? videoPackets_ : audioPackets_).put(packet.get());
    }
}

void StreamSession::noteBytes() {
    AVIOContext* io = input_->pb;
    if (io == nullptr) {
        return;
    }
    // pos is where the buffered bytes end: what has been downloaded so far.
    if (io->pos > bytesLoaded_.load()) {
        bytesLoaded_ = io->pos;
    }
}

// Reading rests when both queues together hold more than the byte limit, or when each stream
// present reaches far enough ahead: with a read-ahead of 20 s and the clock at 5, each must be
// buffered past 25. It takes mutex_ itself, so callers ask before they lock.
bool StreamSession::queuesFull() const {
    if (videoPackets_.bytes() + audioPackets_.bytes() > MAX_QUEUED_BYTES) {
        return true;
    }
    std::lock_guard lock(mutex_);
    const double now = clock_.get();
    const bool videoEnough = videoIndex_ < 0 || bufferedEnd_[0] - now > options_.readAheadSeconds;
    const bool audioEnough = audioIndex_ < 0 || bufferedEnd_[1] - now > options_.readAheadSeconds;
    return videoEnough && audioEnough;
}

// True when each stream present has either put out something under its queue's serial or reached
// its end. judgeBuffer() asks for this so that playback does not resume on packets that are not
// decoded yet.
bool StreamSession::decodedReady() const {
    // Output from before a seek does not count: it is dropped on sight.
    const int videoSerial = videoPackets_.serial();
    const int audioSerial = audioPackets_.serial();
    const bool video =
        videoIndex_ < 0 || videoOutputSerial_ == videoSerial || videoDecoder_->drainedSerial() == videoSerial;
    const bool audio =
        audioIndex_ < 0 || audioOutputSerial_ == audioSerial || audioDecoder_->drainedSerial() == audioSerial;
    return video && audio;
}

// Called with mutex_ held after each change to the pause, buffer or stop state. The device
// callback and present() read only the resulting gate_.
void StreamSession::updateGate() {
    const bool open = !paused_ && buffer_ == Buffer::Full && !stopped_;
    gate_ = open;
    if (!open) {
        clock_.hold();
    } else {
        // The wall clock runs by itself; with audio the device callback moves it.
        clock_.release(audioIndex_ < 0 || audioDrainedSerial_ == audioPackets_.serial());
    }
}

// The stream that reaches less far decides: video to 12.4 and sound to 11.9 give 11.9. Callers
// hold mutex_.
double StreamSession::bufferedEnd() const {
    double end = std::numeric_limits<double>::infinity();
    if (videoIndex_ >= 0) {
        end = std::min(end, bufferedEnd_[0]);
    }
    if (audioIndex_ >= 0) {
        end = std::min(end, bufferedEnd_[1]);
    }
    return end;
}

// Called by whoever runs dry: the device callback, or present() when there is no sound. After the
// last data an empty ring is the end and not a gap, so it is ignored then, as it is while paused
// or already filling.
void StreamSession::starve() {
    std::lock_guard lock(mutex_);
    if (buffer_ != Buffer::Full || paused_ || endOfData_ || stopped_) {
        return;
    }
    buffer_ = Buffer::Filling;
    starvedEnd_ = bufferedEnd();
    updateGate();
    post(VideoStreamEvent::BufferEmpty);
}

// Runs on both the loop and the read thread, so each decision is made under mutex_ and changes the
// state at once, which keeps an event from being posted twice. While a seek waits or is under way
// it decides nothing, since the serials and buffered ends are then in transition.
void StreamSession::judgeBuffer() {
    const bool full = queuesFull();
    const bool decoded = decodedReady();
    std::lock_guard lock(mutex_);
    if (stopped_ || seeking_ || seekRequest_) {
        return;
    }
    if (buffer_ == Buffer::Filling) {
        const double end = bufferedEnd();
        // Enough means a full bufferSeconds ahead of the clock and as much new data since the
        // starve. With 2 s, a starve at a buffered end of 10 and the clock at 9.5, reaching 11.5
        // meets the first test, but playback waits for 12. Full queues replace both tests, as no
        // more would be read.
        const bool enough =
            end - clock_.get() >= options_.bufferSeconds && end - starvedEnd_ >= options_.bufferSeconds;
        if (endOfData_ || ((enough || full) && decoded)) {
            buffer_ = Buffer::Full;
            updateGate();
            post(VideoStreamEvent::BufferFull);
        }
    }
    if (endOfData_ && buffer_ == Buffer::Full) {
        const bool audioDone = audioIndex_ < 0 || audioDrainedSerial_ == audioPackets_.serial();
        const bool videoDone = videoIndex_ < 0 || videoDrainedSerial_ == videoPackets_.serial();
        if (audioDone && !videoDone) {
            // The sound has ended before the last picture: the clock runs on by itself. (After
            // a starve it stood held, and no sample is left to move it again.)
            updateGate();
        }
        if (audioDone && videoDone) {
            // Stays set until a seek clears it, so the end is announced once.
            stopped_ = true;
            updateGate();
            // The last picture is let go half a frame early and the audio clock trails the
            // device: the position of a play that ran out is where its data ends.
            const double end = bufferedEnd();
            if (std::isfinite(end)) {
                const double length = metadata_.length;
                // Data ending at 10.02 in a video of length 10 gives 10. The clock is only moved
                // forward, and under its own serial.
                const double at = length > 0 ? std::min(end, length) : end;
                if (at > clock_.get()) {
                    clock_.set(at, audioIndex_ >= 0 ? audioPackets_.serial() : videoPackets_.serial());
                }
            }
            post(VideoStreamEvent::PlaybackStopped);
        }
    }
}

// The end markers make the decoders give out the frames they still hold. A broken connection ends
// the same way but leaves the byte counts alone, so the download does not look complete.
void StreamSession::reachEnd(bool endOfFile) {
    if (videoIndex_ >= 0) {
        videoPackets_.putEndMarker();
    }
    if (audioIndex_ >= 0) {
        audioPackets_.putEndMarker();
    }
    if (endOfFile) {
        if (bytesTotal_ <= 0) {
            bytesTotal_ = bytesLoaded_.load();  // no announced size: now it is known
        }
        bytesLoaded_ = bytesTotal_.load();
    }
    std::lock_guard lock(mutex_);
    endOfData_ = true;
    // No more data will come to fill the buffer, so playback goes on with what there is.
    if (buffer_ == Buffer::Filling) {
        buffer_ = Buffer::Full;
        updateGate();
        post(VideoStreamEvent::BufferFull);
    }
    post(VideoStreamEvent::BufferFlushed);
}

void StreamSession::handleSeek() {
    std::optional<SeekRequest> request;
    double length = 0;
    {
        std::lock_guard lock(mutex_);
        // Taking the request out under the lock leaves room for a newer one, which the next round
        // of readLoop() handles.
        request = std::exchange(seekRequest_, std::nullopt);
        length = metadata_.length;
        if (request) {
            // Consumers stop before the queues are cut, so none of them sees a gap as starving.
            buffer_ = Buffer::Filling;
            endOfData_ = false;
            stopped_ = false;
            seeking_ = true;
            updateGate();
        }
    }
    if (!request) {
        return;
    }
    if (!request->startedPosted) {
        post(VideoStreamEvent::SeekStarted);
    }
    double target = std::max(0.0, request->target);
    if (length > 0) {
        target = std::min(target, length);
    }
    // Adds back the offset that seconds() takes off, in microseconds: a target of 12.5 s with an
    // offset of 1.5 s becomes 14000000.
    const auto timestamp = static_cast<std::int64_t>((target + startOffset_) * AV_TIME_BASE);
    // A seek asks the server again, also after a stall.
    stalled_ = false;
    watchStall();
    // The key frame at or before the target; the decoders then drop what precedes it.
    if (avformat_seek_file(input_.get(), -1, std::numeric_limits<std::int64_t>::min(), timestamp, timestamp,
                           0) >= 0) {
        // Flushing gives the new serials. The drop target is stored under them before this thread
        // queues any packet from the new position, so a decoder finds the target in place with the
        // first one.
        const int videoSerial = videoPackets_.flush();
        const int audioSerial = audioPackets_.flush();
        {
            std::lock_guard lock(dropMutex_);
            dropTarget_ = target;
            dropVideoSerial_ = videoSerial;
            dropAudioSerial_ = audioSerial;
        }
        std::lock_guard lock(mutex_);
        // Under the new serial, a late clock update from sound of the old position is ignored.
        clock_.set(target, audioIndex_ >= 0 ? audioSerial : videoSerial);
        // The buffered ends otherwise only grow, so after a jump back the old ones would claim
        // data that has been thrown away.
        bufferedEnd_[0] = target;
        bufferedEnd_[1] = target;
        starvedEnd_ = NEVER;
    }
    std::lock_guard lock(mutex_);
    // Reached also when the input could not seek: the queues and clock are then untouched, and the
    // buffer is judged again from there.
    seeking_ = false;
    post(VideoStreamEvent::SeekDone);  // before the buffer can be judged full again
}

// The target holds only for the serial its seek created; under another serial the answer lets
// everything through.
double StreamSession::dropBefore(int serial, bool video) const {
    std::lock_guard lock(dropMutex_);
    return serial == (video ? dropVideoSerial_ : dropAudioSerial_) ? dropTarget_ : NEVER;
}

// ---- decoder threads -----------------------------------------------------------------------

void StreamSession::videoMain() {
    FramePtr frame(av_frame_alloc());
    AVStream* stream = input_->streams[videoIndex_];
    double nextPts = 0;
    for (;;) {
        const Decoder::Result result = videoDecoder_->receive(frame.get());
        if (result == Decoder::Result::Aborted) {
            break;
        }
        // After the end of a stream the thread stays and waits in receive() for packets of a later
        // seek.
        if (result == Decoder::Result::Drained) {
            continue;
        }
        const int serial = videoDecoder_->serial();
        const std::int64_t ts = frame->best_effort_timestamp;
        // A picture without a timestamp is placed where the one before it ended.
        const double pts = ts != AV_NOPTS_VALUE ? seconds(ts, stream->time_base) : nextPts;
        const double duration = frame->pkt_duration > 0
                                    ? static_cast<double>(frame->pkt_duration) * av_q2d(stream->time_base)
                                    : frameDuration_;
        nextPts = pts + duration;
        // The picture on screen at the target must stay: for a target of 5.00, one lasting from
        // 4.96 to 5.00 goes and one from 4.98 to 5.02 is kept.
        if (pts + duration <= dropBefore(serial, true)) {
            av_frame_unref(frame.get());
            continue;
        }
        VideoFrame* slot = pictures_.writable();
        if (slot == nullptr) {
            break;
        }
        // A slot that is not committed is simply handed out again by the next writable().
        if (!toYuv420(*frame, *slot->frame)) {
            av_frame_unref(slot->frame.get());
            av_frame_unref(frame.get());
            continue;
        }
        slot->pts = pts;
        slot->duration = duration;
        slot->serial = serial;
        pictures_.commit();
        // Set after the commit, so that decodedReady() counts a picture only once it is in the
        // ring.
        videoOutputSerial_ = serial;
        av_frame_unref(frame.get());
    }
}

// A frame already in the wanted format is moved without copying, which leaves the source empty.
// Others are converted at their own size, and the scaler is kept for the next frame as long as
// size and format stay the same.
bool StreamSession::toYuv420(AVFrame& source, AVFrame& target) {
    if (source.format == AV_PIX_FMT_YUV420P) {
        av_frame_move_ref(&target, &source);
        return true;
    }
    scaler_ = sws_getCachedContext(scaler_, source.width, source.height,
                                   static_cast<AVPixelFormat>(source.format), source.width, source.height,
                                   AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr) {
        return false;
    }
    target.format = AV_PIX_FMT_YUV420P;
    target.width = source.width;
    target.height = source.height;
    if (av_frame_get_buffer(&target, 0) < 0) {
        return false;
    }
    sws_scale(scaler_, source.data, source.linesize, 0, source.height, target.data, target.linesize);
    return true;
}

void StreamSession::audioMain() {
    FramePtr frame(av_frame_alloc());
    AVStream* stream = input_->streams[audioIndex_];
    const int channels = audioOut_->channels();
    const int outRate = audioOut_->rate();
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, channels);
    AVChannelLayout inLayout{};
    int inRate = 0;
    int inFormat = -1;
    SwrContext* resampler = nullptr;
    double nextPts = 0;
    // At a rate other than 1 the resampled samples go through the tempo filter. Its output is
    // placed in media time by counting: output frame k of a run that began at media second
    // start stands at start + k * tempo / rate.
    TempoFilter tempo;
    std::vector<float> resampled;
    std::vector<float> stretched;
    int stretchSerial = -1;
    double stretchStart = 0;
    long long stretchOut = 0;
    // Copies one run of interleaved samples into the ring, waiting while it is full; false means
    // the ring was aborted and the thread must end.
    auto publish = [&](const float* data, int frames, double pts, double chunkTempo, int serial) {
        AudioChunk* slot = samples_.writable();
        if (slot == nullptr) {
            return false;
        }
        slot->samples.assign(data, data + static_cast<std::size_t>(frames) * channels);
        slot->frames = frames;
        slot->offset = 0;
        slot->pts = pts;
        slot->tempo = chunkTempo;
        slot->serial = serial;
        samples_.commit();
        audioOutputSerial_ = serial;
        return true;
    };
    auto publishStretched = [&](int serial) {
        const int frames = static_cast<int>(stretched.size() / static_cast<std::size_t>(channels));
        if (frames == 0) {
            return true;
        }
        // With a start of 10, a tempo of 2 and a rate of 48000, the chunk after 24000 output
        // frames stands at 11: half a second of sound covers one media second. The count grows
        // after the position is taken.
        const double at = stretchStart + static_cast<double>(stretchOut) * tempo.tempo() / outRate;
        stretchOut += frames;
        bool ok = publish(stretched.data(), frames, at, tempo.tempo(), serial);
        stretched.clear();
        return ok;
    };
    for (;;) {
        const Decoder::Result result = audioDecoder_->receive(frame.get());
        if (result == Decoder::Result::Aborted) {
            break;
        }
        if (result == Decoder::Result::Drained) {
            // The end of the stream: what the tempo filter still holds is played too.
            if (tempo.ready() && stretchSerial == audioDecoder_->serial()) {
                tempo.flush(stretched);
                if (!publishStretched(stretchSerial)) {
                    break;
                }
                stretchSerial = -1;
            }
            continue;
        }
        const int serial = audioDecoder_->serial();
        AVChannelLayout layout{};
        // The resampler needs a known channel order, so a frame that gives only a count gets the
        // default layout for it.
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&layout, frame->ch_layout.nb_channels);
        } else {
            av_channel_layout_copy(&layout, &frame->ch_layout);
        }
        // The format can change within a stream, so the resampler is rebuilt when a frame differs
        // from the last. If that fails it stays null, this frame is skipped and the next one tries
        // again.
        if (resampler == nullptr || frame->format != inFormat || frame->sample_rate != inRate ||
            av_channel_layout_compare(&layout, &inLayout) != 0) {
            swr_free(&resampler);
            av_channel_layout_uninit(&inLayout);
            av_channel_layout_copy(&inLayout, &layout);
            inRate = frame->sample_rate;
            inFormat = frame->format;
            if (swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_FLT, outRate, &inLayout,
                                    static_cast<AVSampleFormat>(inFormat), inRate, 0, nullptr) < 0 ||
                swr_init(resampler) < 0) {
                swr_free(&resampler);
            }
        }
        av_channel_layout_uninit(&layout);
        if (resampler == nullptr || frame->sample_rate <= 0) {
            av_frame_unref(frame.get());
            continue;
        }
        const double pts = frame->pts != AV_NOPTS_VALUE ? seconds(frame->pts, stream->time_base) : nextPts;
        nextPts = pts + static_cast<double>(frame->nb_samples) / frame->sample_rate;
        const double target = dropBefore(serial, false);
        if (nextPts <= target) {
            av_frame_unref(frame.get());
            continue;
        }
        const int capacity = swr_get_out_samples(resampler, frame->nb_samples);
        resampled.resize(static_cast<std::size_t>(std::max(capacity, 0)) * channels);
        auto* outPlane = reinterpret_cast<std::uint8_t*>(resampled.data());
        const int got =
            swr_convert(resampler, &outPlane, capacity,
                        const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        av_frame_unref(frame.get());
        if (got <= 0) {
            continue;
        }
        // A seek lands inside this frame: its samples before the target are not played.
        const int skip = pts < target ? std::min(got, static_cast<int>((target - pts) * outRate)) : 0;
        const float* first = resampled.data() + static_cast<std::size_t>(skip) * channels;
        const double firstPts = pts + static_cast<double>(skip) / outRate;
        const double rate = rate_;
        // The plain path holds only while the filter is unused. After a return to rate 1 the
        // filter is still set up, so the frame goes on below, where it is reset.
        if (rate == 1.0 && !tempo.ready()) {
            if (!publish(first, got - skip, firstPts, 1.0, serial)) {
                break;
            }
            continue;
        }
        if (serial != stretchSerial || rate != tempo.tempo() || !tempo.ready()) {
            // A seek, a new rate or the first stretched frame: a fresh run from this frame.
            // (Samples the old run still held are dropped: a few milliseconds at a change.)
            stretchSerial = serial;
            stretchStart = firstPts;
            stretchOut = 0;
            stretched.clear();
            if (rate == 1.0) {
                tempo.reset();
            } else if (!tempo.configure(outRate, channels, rate)) {
                stretchSerial = -1;
            }
        }
        if (!tempo.ready()) {
            // Reached at rate 1 after the reset, or when the filter could not be set up: the sound
            // goes out as it is, marked with tempo 1 so that the clock counts it rightly.
            if (!publish(first, got - skip, firstPts, 1.0, serial)) {
                break;
            }
            continue;
        }
        // The filter may give nothing yet for this frame; publishStretched() then publishes
        // nothing and the loop goes on.
        tempo.push(first, got - skip, stretched);
        if (!publishStretched(serial)) {
            break;
        }
    }
    swr_free(&resampler);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
}

// ---- audio device thread -------------------------------------------------------------------

void StreamSession::fillAudio(float* out, int frames) {
    // The device asks for a fixed number of frames and gets that many: sound as far as there is
    // some, then silence.
    const int channels = audioOut_->channels();
    const int rate = audioOut_->rate();
    const int serial = audioPackets_.serial();
    const bool open = gate_;
    const float volume = volume_;
    int written = 0;
    double nextPts = 0;
    double tempo = 1;
    while (AudioChunk* chunk = samples_.readable()) {
        if (chunk->serial != serial) {
            // Old chunks go even while the gate is shut. After a seek the audio thread may be
            // waiting for a free slot, and the buffer could not be judged ready without its new
            // output.
            samples_.pop();  // from before a seek
            continue;
        }
        if (!open || written == frames) {
            break;
        }
        // A chunk may span several calls; its offset remembers how much has been handed over.
        const int n = std::min(frames - written, chunk->frames - chunk->offset);
        const float* from = chunk->samples.data() + static_cast<std::size_t>(chunk->offset) * channels;
        float* to = out + static_cast<std::size_t>(written) * channels;
        for (int i = 0; i < n * channels; ++i) {
            to[i] = from[i] * volume;
        }
        chunk->offset += n;
        written += n;
        // The offset counts output frames, and each covers tempo / rate media seconds: 4800 frames
        // of a chunk at 20 with tempo 1.5 and rate 48000 lead to 20.15.
        nextPts = chunk->pts + static_cast<double>(chunk->offset) * chunk->tempo / rate;
        tempo = chunk->tempo;
        if (chunk->offset >= chunk->frames) {
            samples_.pop();
        }
    }
    // The tap gets the samples after the volume and without the silence that fills the rest.
    if (written > 0 && options_.audioTap) {
        options_.audioTap(out, written, channels, rate);
    }
    std::fill(out + static_cast<std::size_t>(written) * channels,
              out + static_cast<std::size_t>(frames) * channels, 0.0f);
    // A shut gate explains the silence, so it is not taken for a starve.
    if (!open) {
        return;
    }
    if (written > 0) {
        // What is heard now was handed over about one device period before this chunk.
        clock_.update(nextPts - static_cast<double>(written + audioOut_->periodFrames()) * tempo / rate,
                      serial);
    }
    if (written < frames) {
        // As in present(), the drained mark is read before the ring size, so a last chunk
        // published in between is not missed.
        if (audioDecoder_->drainedSerial() == serial && samples_.size() == 0) {
            audioDrainedSerial_ = serial;  // the clock runs on by itself to the end of the video
        } else {
            starve();
        }
    }
}

}  // namespace platform::media
