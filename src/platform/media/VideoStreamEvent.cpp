/*
 * Maps a VideoStreamEvent to the spelling of its enumerator; the views point at string literals,
 * so they stay valid for the whole run.
 */
#include "platform/media/VideoStreamEvent.h"

namespace platform::media {

std::string_view videoStreamEventName(VideoStreamEvent event) {
    switch (event) {
        case VideoStreamEvent::PlaybackStarted:
            return "PlaybackStarted";
        case VideoStreamEvent::Metadata:
            return "Metadata";
        case VideoStreamEvent::BufferFull:
            return "BufferFull";
        case VideoStreamEvent::BufferEmpty:
            return "BufferEmpty";
        case VideoStreamEvent::BufferFlushed:
            return "BufferFlushed";
        case VideoStreamEvent::Paused:
            return "Paused";
        case VideoStreamEvent::Unpaused:
            return "Unpaused";
        case VideoStreamEvent::SeekStarted:
            return "SeekStarted";
        case VideoStreamEvent::SeekDone:
            return "SeekDone";
        case VideoStreamEvent::PlaybackStopped:
            return "PlaybackStopped";
        case VideoStreamEvent::NotFound:
            return "NotFound";
    }
    // The switch has no default, so compilers that check enum switches can point out an enumerator
    // without a case. A value outside the enum, such as one cast from an integer, ends here.
    return "?";
}

}  // namespace platform::media
