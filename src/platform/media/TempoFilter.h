#pragma once
// Changes the speed of interleaved float audio without changing its pitch (FFmpeg's atempo):
// at tempo 2, 1000 frames in give about 500 frames out, at the same pitch. The filter holds a
// short window of samples back; flush() hands out the rest at the end of a stream.
//
// NOTE: used by one thread (the stream's audio thread).

#include <vector>

struct AVFilterGraph;
struct AVFilterContext;
struct AVFrame;

namespace platform::media {

class TempoFilter {
public:
    // The speeds the filter takes in one stage.
    static constexpr double SLOWEST = 0.5;
    static constexpr double FASTEST = 2.0;

    TempoFilter() = default;
    ~TempoFilter();
    TempoFilter(const TempoFilter&) = delete;
    TempoFilter& operator=(const TempoFilter&) = delete;

    // (Re)builds the filter for this format and speed, dropping whatever it held. False (and
    // the filter passes nothing) when FFmpeg cannot build it.
    bool configure(int rate, int channels, double tempo);
    bool ready() const { return graph_ != nullptr; }
    // Drops the filter and what it held; ready() is false until configured again.
    void reset() { release(); }
    double tempo() const { return tempo_; }

    // Feeds frames × channels samples and appends what the filter gives back to out.
    void push(const float* samples, int frames, std::vector<float>& out);
    // The end of the input: appends what the filter still held. The filter must be configured
    // again before further input.
    void flush(std::vector<float>& out);

private:
    void release();
    void drain(std::vector<float>& out);

    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    AVFrame* frame_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    double tempo_ = 1;
    long long pushed_ = 0;
};

}  // namespace platform::media
