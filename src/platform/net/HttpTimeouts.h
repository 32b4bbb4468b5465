#pragma once

namespace platform::net {

struct HttpTimeouts {
    long connectMs = 30000;  // TCP and TLS set-up
    long stallSeconds = 60;  // a transfer that receives nothing for this long fails
};

}  // namespace platform::net
