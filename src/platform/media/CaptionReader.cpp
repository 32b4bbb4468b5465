/*
 * Turns the bytes of a caption file held in memory into timed cues through FFmpeg. The bytes first
 * pass a size limit and a block filter, then a content probe picks the demuxer, which pulls them
 * through a pair of read and seek callbacks. Each packet of the first stream is decoded to plain
 * lines and becomes a cue if it has a time, a positive duration and some text. Setup failures end
 * the read with an error, while a bad cue is merely dropped. Apart from FFmpeg's log level, calls
 * share no state here.
 */
#include "platform/media/CaptionReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/CueBlocks.h"
#include "platform/media/DialogueText.h"
#include "platform/media/FfmpegHandles.h"

namespace platform::media {

namespace {

constexpr int CAPTION_IO_BUFFER = 4096;
constexpr std::size_t CAPTION_PROBE_BYTES = 2048;
constexpr const char* CAPTION_FORMATS = "webvtt,srt";

// The log level belongs to the whole process, so this also quiets FFmpeg's other users. The once
// flag lets concurrent readers call it without setting the level again.
void quietCaptionLogs() {
    static std::once_flag once;
    // A bad file is reported as an error of its own; FFmpeg's complaints stay quiet.
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

// The bytes as FFmpeg input: reads and seeks within the caller's memory.
struct CaptionBytes {
    std::string_view bytes;
    // Stays within 0 and bytes.size(); the subtraction in read() is unsigned and relies on that.
    std::size_t position = 0;

    static int read(void* opaque, std::uint8_t* into, int most) {
        auto* self = static_cast<CaptionBytes*>(opaque);
        const std::size_t count =
            std::min<std::size_t>(static_cast<std::size_t>(most), self->bytes.size() - self->position);
        // FFmpeg expects an explicit end-of-file code here, not a count of 0.
        if (count == 0)
            return AVERROR_EOF;
        std::memcpy(into, self->bytes.data() + self->position, count);
        self->position += count;
        return static_cast<int>(count);
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<CaptionBytes*>(opaque);
        const auto size = static_cast<std::int64_t>(self->bytes.size());
        // A size query, not a move: the position stays as it is.
        if (whence & AVSEEK_SIZE)
            return size;
        std::int64_t target = offset;
        switch (whence & ~AVSEEK_FORCE) {
            case SEEK_SET:
                break;
            case SEEK_CUR:
                target += static_cast<std::int64_t>(self->position);
                break;
            case SEEK_END:
                target += size;
                break;
            default:
                return AVERROR(EINVAL);
        }
        // The end itself is a valid target, and the next read there reports end of file. With 100
        // bytes, SEEK_END with -20 lands on 80, while SEEK_CUR with 30 from there would reach 110
        // and is refused, leaving the position at 80.
        if (target < 0 || target > size)
            return AVERROR(EINVAL);
        self->position = static_cast<std::size_t>(target);
        return target;
    }
};

struct CaptionIoDeleter {
    void operator()(AVIOContext* io) const {
        // Freeing the context does not free its buffer. The buffer is taken from the context
        // because FFmpeg may have replaced the one handed over at creation.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};
using CaptionIoPtr = std::unique_ptr<AVIOContext, CaptionIoDeleter>;

// Which of the two caption demuxers the bytes look like; none for anything else.
const AVInputFormat* captionFormat(std::string_view bytes) {
    // FFmpeg's probes may read past the data, so the copy ends in zeroed padding that buf_size
    // leaves out. A 300-byte file gives 300 bytes plus padding; a longer one is judged by its
    // first 2048.
    std::vector<unsigned char> head(std::min(bytes.size(), CAPTION_PROBE_BYTES) + AVPROBE_PADDING_SIZE, 0);
    std::memcpy(head.data(), bytes.data(), head.size() - AVPROBE_PADDING_SIZE);
    AVProbeData probe{};
    // With an empty name there is no extension to go by, so the content decides.
    probe.filename = "";
    probe.buf = head.data();
    probe.buf_size = static_cast<int>(head.size() - AVPROBE_PADDING_SIZE);
    const AVInputFormat* format = av_probe_input_format(&probe, 1);
    if (!format || (std::strcmp(format->name, "webvtt") != 0 && std::strcmp(format->name, "srt") != 0))
        return nullptr;
    return format;
}

std::vector<std::string> decodedLines(AVCodecContext* decoder, AVPacket* packet) {
    AVSubtitle subtitle{};
    int got = 0;
    std::vector<std::string> lines;
    // A packet may decode without error and still yield no subtitle; both cases give an empty
    // list, which makes the caller skip the cue.
    if (avcodec_decode_subtitle2(decoder, &subtitle, &got, packet) < 0 || !got)
        return lines;
    for (unsigned r = 0; r < subtitle.num_rects; ++r) {
        const AVSubtitleRect* rect = subtitle.rects[r];
        if (rect->type != SUBTITLE_ASS || !rect->ass)
            continue;
        auto more = dialogueLines(rect->ass);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    // The rects own their text, so this has to follow the copying of the lines.
    avsubtitle_free(&subtitle);
    return lines;
}

}  // namespace

Result<CaptionTrack> CaptionReader::read(std::string_view original) {
    if (original.size() > MOST_BYTES)
        return Error{0, "the captions are larger than 2 MB (" + std::to_string(original.size()) + " bytes)"};
    quietCaptionLogs();
    // Owns the filtered text that the views below point into, so it must outlive the demuxer.
    const std::string text = readableCueBlocks(original);
    const std::string_view bytes = text;
    const AVInputFormat* format = captionFormat(bytes);
    if (!format)
        return Error{0, "not WebVTT or SRT captions"};

    CaptionBytes input{bytes};
    auto* buffer = static_cast<unsigned char*>(av_malloc(CAPTION_IO_BUFFER));
    if (!buffer)
        return Error{ENOMEM, "no memory for the captions"};
    // Until this succeeds the buffer has no owner, hence the manual free on failure; afterwards
    // the deleter releases it.
    CaptionIoPtr io(avio_alloc_context(buffer, CAPTION_IO_BUFFER, 0, &input, &CaptionBytes::read, nullptr,
                                       &CaptionBytes::seek));
    if (!io) {
        av_free(buffer);
        return Error{ENOMEM, "no memory for the captions"};
    }
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        return Error{ENOMEM, "no memory for the captions"};
    opened->pb = io.get();
    // Marks the I/O context as the caller's, so closing the demuxer leaves it to its own handle.
    opened->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", CAPTION_FORMATS, 0);
    const int status = avformat_open_input(&opened, "", format, &options);
    av_dict_free(&options);
    if (status < 0)  // avformat_open_input has freed the context
        return Error{status, "the captions cannot be read"};
    // Declared after the I/O handle and the input, so it is destroyed before them and never reads
    // through a dead context.
    FormatContextPtr demuxer(opened);

    if (demuxer->nb_streams < 1 || demuxer->streams[0]->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
        return Error{0, "the captions hold no text stream"};
    AVStream* stream = demuxer->streams[0];
    const AVCodecID codecId = stream->codecpar->codec_id;
    const AVCodec* codec = codecId == AV_CODEC_ID_WEBVTT || codecId == AV_CODEC_ID_SUBRIP
                               ? avcodec_find_decoder(codecId)
                               : nullptr;
    CodecContextPtr decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return Error{0, "the captions cannot be decoded"};
    // Packet times are in the stream's units; the decoder is told so before it opens.
    decoder->pkt_timebase = stream->time_base;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return Error{0, "the captions cannot be decoded"};

    std::vector<CaptionCue> cues;
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        return Error{ENOMEM, "no memory for the captions"};
    // pts × num / den: 3800 ms is 3.8 exactly, not 3800 × 0.001.
    const auto seconds = [base = stream->time_base](std::int64_t pts) {
        return static_cast<double>(pts) * base.num / base.den;
    };
    // A read error ends the loop just as the end of the file does, and the cues gathered so far
    // are kept.
    while (av_read_frame(demuxer.get(), packet.get()) >= 0) {
        if (packet->stream_index == 0 && packet->pts != AV_NOPTS_VALUE && packet->duration > 0) {
            CaptionCue cue;
            cue.start = seconds(packet->pts);
            // The sum is taken in whole ticks before converting: at 1/1000, 3800 + 1200 gives
            // exactly 5.0, the same value as the start of a cue at 5000.
            cue.end = seconds(packet->pts + packet->duration);
            cue.lines = decodedLines(decoder.get(), packet.get());
            if (!cue.lines.empty())
                cues.push_back(std::move(cue));
        }
        // Runs for skipped packets too, since the same packet is reused for the next read.
        av_packet_unref(packet.get());
    }
    if (cues.empty())
        return Error{0, "the captions hold no valid cue"};
    return CaptionTrack(std::move(cues));
}

}  // namespace platform::media
