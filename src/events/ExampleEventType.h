#pragma once

#include <string_view>

namespace events {

// The worked examples' events; all sent bubbling.
class ExampleEventType {
public:
    // The example scheduler, when an example is due; dataA the due ExampleData. The theater page
    // opens the example page, the player pauses the stream.
    static constexpr std::string_view OPEN = "exma1";
    // The example scheduler, right before every "exma1"; no payload. An open example page removes itself.
    static constexpr std::string_view CLOSE = "exma2";
    // The example page, when the pupil continues; no payload. The player resumes the stream.
    static constexpr std::string_view CLOSED = "exma3";
    // The countdown, when it has run out; no payload. The continue button replaces it.
    static constexpr std::string_view TIME_OUT = "exma4";
};

}  // namespace events
