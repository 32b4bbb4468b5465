#pragma once
// What a VideoStream reports to its listener, always on the loop thread.
//
// A play to its end:   PlaybackStarted, Metadata, BufferFull, [BufferEmpty, BufferFull]...,
//                      BufferFlushed, PlaybackStopped
// A seek:              SeekStarted, SeekDone, BufferFull (and BufferFlushed if the rest of the
//                      data then arrives at once)
// Pause and resume:    Paused, Unpaused (only on a change)
// An address that cannot be opened or holds no audio or video: NotFound, and nothing else.

#include <string_view>

namespace platform::media {

enum class VideoStreamEvent {
    PlaybackStarted,  // the address opened and holds audio or video
    Metadata,         // length, size and streams are known (VideoStream::metadata)
    BufferFull,       // enough data is buffered: playback runs (unless paused)
    BufferEmpty,      // starved while playing: playback waits for data
    BufferFlushed,    // all data has arrived (or the connection ended; VideoStream::dataLost
                      // tells a broken download from the end of the file): the rest plays out
    Paused,
    Unpaused,
    SeekStarted,
    SeekDone,         // the position moved; buffering restarts there
    PlaybackStopped,  // the end was played, or the stream was closed while playing
    NotFound,         // unreachable, refused, an HTTP error, or not a video
};

std::string_view videoStreamEventName(VideoStreamEvent event);

}  // namespace platform::media
