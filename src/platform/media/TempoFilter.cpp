/*
 * Changes the speed of interleaved float audio by running it through an FFmpeg filter graph:
 * source, atempo, aformat, sink. configure() builds the graph, push() feeds one block and at once
 * collects whatever is ready, and flush() ends the input, collects the rest and tears the graph
 * down. A null graph_ marks the unconfigured state, in which push() and flush() do nothing; a
 * failed configure() falls back to it.
 */
#include "platform/media/TempoFilter.h"

#include <cstdint>  // UINT64_C, which FFmpeg's headers need in C++

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>
#include <string>

namespace platform::media {

TempoFilter::~TempoFilter() {
    release();
}

// May run repeatedly: both FFmpeg free calls accept null and reset the pointer they are given. The
// graph owns source_ and sink_, so they are only cleared here.
void TempoFilter::release() {
    avfilter_graph_free(&graph_);  // frees its filters too
    source_ = nullptr;
    sink_ = nullptr;
    av_frame_free(&frame_);
}

bool TempoFilter::configure(int rate, int channels, double tempo) {
    release();
    rate_ = rate;
    channels_ = channels;
    // A tempo of 3 becomes 2 here, and tempo() then reports 2.
    tempo_ = std::clamp(tempo, SLOWEST, FASTEST);
    pushed_ = 0;
    graph_ = avfilter_graph_alloc();
    frame_ = av_frame_alloc();
    if (graph_ == nullptr || frame_ == nullptr) {
        release();
        return false;
    }
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    char layoutName[64] = {0};
    av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
    av_channel_layout_uninit(&layout);
    // With a time base of 1/rate one timestamp tick is one frame, so pushed_ serves directly as
    // the pts: after a first block of 1024 frames the next starts at 1024.
    const std::string sourceArguments = "time_base=1/" + std::to_string(rate) +
                                        ":sample_rate=" + std::to_string(rate) +
                                        ":sample_fmt=flt:channel_layout=" + layoutName;
    const std::string tempoArguments = "tempo=" + std::to_string(tempo_);
    AVFilterContext* stretch = nullptr;
    AVFilterContext* format = nullptr;
    // The sink takes only what the device plays: interleaved floats at the same rate and layout.
    const std::string formatArguments =
        "sample_fmts=flt:sample_rates=" + std::to_string(rate) + ":channel_layouts=" + layoutName;
    // The first failing step ends the chain. Configuring comes last because it settles formats
    // across filters already linked.
    if (avfilter_graph_create_filter(&source_, avfilter_get_by_name("abuffer"), "in", sourceArguments.c_str(),
                                     nullptr, graph_) < 0 ||
        avfilter_graph_create_filter(&stretch, avfilter_get_by_name("atempo"), "tempo",
                                     tempoArguments.c_str(), nullptr, graph_) < 0 ||
        avfilter_graph_create_filter(&format, avfilter_get_by_name("aformat"), "format",
                                     formatArguments.c_str(), nullptr, graph_) < 0 ||
        avfilter_graph_create_filter(&sink_, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr,
                                     graph_) < 0 ||
        avfilter_link(source_, 0, stretch, 0) < 0 || avfilter_link(stretch, 0, format, 0) < 0 ||
        avfilter_link(format, 0, sink_, 0) < 0 || avfilter_graph_config(graph_, nullptr) < 0) {
        release();
        return false;
    }
    return true;
}

void TempoFilter::push(const float* samples, int frames, std::vector<float>& out) {
    if (graph_ == nullptr || frames <= 0) {
        return;
    }
    AVFrame* in = av_frame_alloc();
    if (in == nullptr) {
        return;
    }
    in->format = AV_SAMPLE_FMT_FLT;
    in->sample_rate = rate_;
    av_channel_layout_default(&in->ch_layout, channels_);
    in->nb_samples = frames;
    in->pts = pushed_;
    if (av_frame_get_buffer(in, 0) == 0) {
        // Interleaved samples all sit in plane 0: 1024 stereo frames take 1024 × 2 × 4 = 8192
        // bytes.
        std::memcpy(in->data[0], samples, static_cast<std::size_t>(frames) * channels_ * sizeof(float));
        pushed_ += frames;
        // The source keeps a reference of its own; ours is freed below.
        if (av_buffersrc_add_frame_flags(source_, in, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) {
            pushed_ -= frames;  // the filter refused it: nothing of it will come out
        }
    }
    av_frame_free(&in);
    drain(out);
}

void TempoFilter::flush(std::vector<float>& out) {
    if (graph_ == nullptr) {
        return;
    }
    // A null frame marks the end of input, which makes atempo give up its held window; the source
    // takes nothing after it, hence the release below.
    if (av_buffersrc_add_frame_flags(source_, nullptr, 0) >= 0) {
        drain(out);
    }
    release();
}

void TempoFilter::drain(std::vector<float>& out) {
    // Stops when the sink needs more input or has reached the end; both give a negative result.
    while (av_buffersink_get_frame(sink_, frame_) >= 0) {
        const auto* from = reinterpret_cast<const float*>(frame_->data[0]);
        out.insert(out.end(), from, from + static_cast<std::size_t>(frame_->nb_samples) * channels_);
        av_frame_unref(frame_);
    }
}

}  // namespace platform::media
