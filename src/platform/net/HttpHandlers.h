#pragma once
// What a transfer reports, always on the loop thread and never from inside the call that
// started the transfer. After done or failed nothing more is called; after an abort nothing
// at all.

#include <cstdint>
#include <functional>

#include "platform/net/HttpFailure.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/JsonBody.h"

namespace platform::net {

struct HttpHandlers {
    // Bytes of the body received so far and the announced total (0 while unknown). The last
    // report before done has received == total.
    std::function<void(std::uint64_t received, std::uint64_t total)> progress;
    std::function<void(HttpResponse& response)> done;
    std::function<void(const HttpFailure& failure)> failed;
};

// The same for an answer read as JSON (fetchJson): done gets the response without its body
// and the body's reading. Answers and failures of JSON transfers reach their handlers in the
// order the transfers ended.
struct JsonHandlers {
    std::function<void(std::uint64_t received, std::uint64_t total)> progress;
    std::function<void(HttpResponse& response, JsonBody& body)> done;
    std::function<void(const HttpFailure& failure)> failed;
};

}  // namespace platform::net
