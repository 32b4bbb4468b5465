#include "platform/media/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

namespace platform::media {

namespace {

// About 30 callbacks a second, at least 512 frames: few wake-ups, modest latency.
int periodFor(int rate) {
    int frames = 512;
    while (frames * 2 <= rate / 30) {
        frames *= 2;
    }
    return frames;
}

// SDL keeps its open devices in a table without a lock: streams opening or closing devices on
// their own threads at the same time would take the same slot.
std::mutex& deviceTableMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

AudioOutput::~AudioOutput() {
    close();
}

bool AudioOutput::open(int wantedRate, int wantedChannels, Fill fill) {
    close();
    fill_ = std::move(fill);
    SDL_AudioSpec want{};
    want.freq = wantedRate > 0 ? wantedRate : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(std::clamp(wantedChannels, 1, 2));
    want.samples = static_cast<Uint16>(periodFor(want.freq));
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    std::lock_guard lock(deviceTableMutex());
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        return false;
    }
    rate_ = have.freq;
    channels_ = have.channels;
    periodFrames_ = have.samples;
    return true;
}

void AudioOutput::start() {
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, 0);
    }
}

void AudioOutput::close() {
    if (device_ != 0) {
        std::lock_guard lock(deviceTableMutex());
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        device_ = 0;
    }
}

void AudioOutput::callback(void* self, unsigned char* stream, int length) {
    auto* out = static_cast<AudioOutput*>(self);
    const int frames = length / static_cast<int>(sizeof(float)) / out->channels_;
    out->fill_(reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform::media
