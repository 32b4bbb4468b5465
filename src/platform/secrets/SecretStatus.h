#pragma once

namespace platform::secrets {

enum class SecretStatus {
    Ok,
    NotFound,     // get/remove: nothing stored under that key
    Unavailable,  // no credential service answered; nothing was stored anywhere
    Failed,       // the service answered with an error (a locked or refused store)
};

const char* toString(SecretStatus status);

}  // namespace platform::secrets
