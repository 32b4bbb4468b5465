#pragma once

#include <string_view>

namespace events {

// The theater's video events; all sent bubbling. Requests come from elements inside
// the theater page, where the player hears them on its parent; the player's own
// notifications are heard at the stage. (t, d, s) is the stream's current time
// (seconds, fractional), the video's duration (whole seconds) and the playing status.
class VideoEventType {
public:
    // Source loading of the page, a section row: play this video of the current topic; dataA the video ID.
    static constexpr std::string_view PLAY_TOPIC = "thtr1";
    // The player, right after starting a video; dataA the video ID.
    static constexpr std::string_view PLAY_VIDEO = "thtr2";
    // The player, on the stream's playback-started notification; no payload.
    static constexpr std::string_view VIDEO_STARTED = "thtr3";
    // The player's 250 ms time tick, while the duration is known; (t, d, s).
    static constexpr std::string_view PLAYING_VIDEO = "thtr4";
    // The player, playback stopped before the end; (t, d, s).
    static constexpr std::string_view VIDEO_STOPED = "thtr5";
    // The player, playback stopped at or beyond the duration; (t, d, s).
    static constexpr std::string_view PLAY_VIDEO_COMPLETED = "thtr6";
    // The player, from the stream's metadata; dataA the duration.
    static constexpr std::string_view VIDEO_DURATION_SET = "thtr7";
    // The play pin, the challenge page on opening: pause the stream; no payload.
    static constexpr std::string_view PAUSE_VIDEO = "thtr8";
    // The player, on the stream's pause notification; (t, d, s).
    static constexpr std::string_view VIDEO_PAUSED = "thtr9";
    // The play pin: resume the stream; no payload.
    static constexpr std::string_view RESUME_VIDEO = "thtr10";
    // The player, on the stream's unpause notification; (t, d, s).
    static constexpr std::string_view VIDEO_RESUMED = "thtr11";
    // The seek pointer and the seek gesture, on release; dataA the position as a fraction 0 to 1.
    static constexpr std::string_view SEEK_VIDEO = "thtr12";
    // The player, on the stream's seek-started notification; (t, d, s).
    static constexpr std::string_view VIDEO_START_SEEK = "thtr13";
    // The player, on the stream's seek-done notification; (t, d, s).
    static constexpr std::string_view VIDEO_SEEKING = "thtr14";
    // The seek pointer, pressed; no payload.
    static constexpr std::string_view POINTER_BEGIN_SEEK = "thtr15";
    // The seek pointer, dragged; dataA the fraction 0 to 1.
    static constexpr std::string_view POINTER_SEEKING = "thtr16";
    // The player, on the stream's buffer-full notification; (t, d, s).
    static constexpr std::string_view VIDEO_BUFFER_FULLED = "thtr17";
    // The player, on the stream's buffer-empty notification; (t, d, s).
    static constexpr std::string_view VIDEO_BUFFER_EMPTIED = "thtr18";
    // The player, on the stream's buffer-flushed notification (all data arrived); (t, d, s).
    static constexpr std::string_view VIDEO_BUFFER_FLUSHED = "thtr19";
    // The player's 50 ms buffer tick, while the total size is known; dataA bytes loaded, dataB bytes total.
    static constexpr std::string_view BUFFERING_VIDEO = "thtr20";
    // The challenge page's close button: play the current topic's first video; no payload.
    static constexpr std::string_view JUMP_TO_FIRST_VIDEO = "thtr21";
    // The next button: play the next video (wrapping); no payload.
    static constexpr std::string_view JUMP_TO_NEXT_VIDEO = "thtr22";
    // The previous button: play the previous video (wrapping); no payload.
    static constexpr std::string_view JUMP_TO_PREV_VIDEO = "thtr23";
    // The speed radios of the dashboard, the keys "[" and "]": play at that rate; dataA the rate
    // (0.75, 1, 1.25, 1.5 or 2 media seconds per second; any other is ignored).
    static constexpr std::string_view CHANGE_RATE = "thtr24";
    // The player, when the rate has changed (and once the stream exists, with the kept rate);
    // dataA the rate.
    static constexpr std::string_view RATE_CHANGED = "thtr25";
    // The captions pin of the dashboard, the key C: show the captions or not; dataA true to show.
    static constexpr std::string_view TOGGLE_CAPTIONS = "thtr26";
    // The player, when the captions choice or the current video's captions have changed (and
    // once the stream exists); dataA whether the pupil wants them, dataB whether the current
    // video has captions.
    static constexpr std::string_view CAPTIONS_CHANGED = "thtr27";
    // The player, when the captions on the screen change; dataA the text shown (lines joined by
    // "\n", "" for none), dataB whether it came in the first frame after the moment of the
    // change, dataC that moment in the captions file (the start of the
    // cue that came, or the end of the one that went; the media time when the pupil or a page above
    // the player hid them).
    static constexpr std::string_view CAPTIONS_SHOWN = "thtr28";
};

}  // namespace events
