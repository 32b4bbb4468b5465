#pragma once

namespace pages::theater::movie {

// What the player's stream is doing, as the video events report it (their third payload).
class PlayingStatus final {
public:
    // Nothing plays, or all data has arrived and the rest of the buffer plays out.
    static constexpr int STOPPED = 1000;
    // Playback started or a seek ended, and the buffer is filling.
    static constexpr int BUFFERING = 1001;
    // The buffer is full and the video runs.
    static constexpr int PLAYING = 1002;
    // The buffer is full and the video is paused.
    static constexpr int PAUSED = 1003;
};

}  // namespace pages::theater::movie
