#pragma once
// Why a transfer ended without an answer.
//
// id and text are either curl's result code and its curl_easy_strerror text (a transport
// failure, a time-out, a TLS refusal, a file that could not be written) or the HTTP status
// of 400 and above with its reason phrase, or, for a continued download, the receiver's
// refusal of the answer it got (BodyPlacement::Refuse).

#include <string>

namespace platform::net {

struct HttpFailure {
    enum class Kind { Transport, HttpStatus, Refused };

    Kind kind = Kind::Transport;
    int id = 0;
    std::string text;
    // errno of the download's file when it could not be opened or written (ENOSPC, EROFS,
    // EACCES, EFBIG…); 0 otherwise.
    int fileError = 0;
};

}  // namespace platform::net
