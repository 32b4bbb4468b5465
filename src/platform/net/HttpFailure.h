#pragma once
// Why a transfer ended without an answer.
//
// id and text are either curl's result code and its curl_easy_strerror text (a transport
// failure, a time-out, a TLS refusal, a file that could not be written) or the HTTP status
// of 400 and above with its reason phrase.

#include <string>

namespace platform::net {

struct HttpFailure {
    enum class Kind { Transport, HttpStatus };

    Kind kind = Kind::Transport;
    int id = 0;
    std::string text;
};

}  // namespace platform::net
