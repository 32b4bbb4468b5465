#pragma once
// One SDL audio device in interleaved 32-bit float. The device's own thread pulls samples
// through the fill function at the device's real rate (the dummy driver too).

#include <functional>

namespace platform::media {

class AudioOutput {
public:
    using Fill = std::function<void(float* out, int frames)>;

    AudioOutput() = default;
    ~AudioOutput();  // closes the device; the fill function is not called afterwards
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device near the wanted rate and channel count; starts it paused.
    bool open(int wantedRate, int wantedChannels, Fill fill);
    void start();
    void close();

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    // Frames the device asks for per callback.
    int periodFrames() const { return periodFrames_; }

private:
    static void callback(void* self, unsigned char* stream, int length);

    Fill fill_;
    unsigned device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    int periodFrames_ = 0;
};

}  // namespace platform::media
