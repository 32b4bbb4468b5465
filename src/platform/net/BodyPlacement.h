#pragma once
// Where a continued download (HttpClient::continueDownload) puts the body of the answer it
// got: the caller looks at the final answer's status and headers before a byte of its body
// is written.
//
//   Append .... after the bytes the file holds (a 206 that continues them)
//   Restart ... the file is emptied first (a whole answer: 200, or a range for another file)
//   Refuse .... nothing is written; the transfer fails (HttpFailure::Kind::Refused)

#include <functional>

#include "platform/net/HttpResponse.h"

namespace platform::net {

enum class BodyPlacement { Append, Restart, Refuse };

// Called once per transfer, when the final answer's body begins (at its end for an empty
// body), with that answer (no body yet). NOTE: it runs inside the transfer on the loop
// thread: it decides from what it is given and must not call into the client.
using BodyPlacer = std::function<BodyPlacement(const HttpResponse& head)>;

}  // namespace platform::net
