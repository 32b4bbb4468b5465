#pragma once

#include <string_view>

namespace events {

// The after-class challenge's events; all sent bubbling.
class ChallengeEventType {
public:
    // The chapter's challenge row, the player after the topic's last video: the theater page opens
    // the challenge; dataA the topic ID (int).
    static constexpr std::string_view OPEN = "exer1";
    // The challenge's close button: the challenge fades out and removes itself; no payload.
    static constexpr std::string_view CLOSE = "exer2";
    // Declared; nothing sends or handles it.
    static constexpr std::string_view CLOSED = "exer3";
};

}  // namespace events
