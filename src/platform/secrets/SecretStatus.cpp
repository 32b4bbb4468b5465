/*
 * Maps each SecretStatus to a fixed lowercase phrase for messages; a value outside the enumeration
 * falls past the switch and reads "failed".
 */
#include "platform/secrets/SecretStatus.h"

namespace platform::secrets {

const char* toString(SecretStatus status) {
    switch (status) {
        case SecretStatus::Ok:
            return "ok";
        case SecretStatus::NotFound:
            return "not found";
        case SecretStatus::Unavailable:
            return "unavailable";
        case SecretStatus::Failed:
            return "failed";
    }
    return "failed";
}

}  // namespace platform::secrets
