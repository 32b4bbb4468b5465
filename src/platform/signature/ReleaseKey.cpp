/*
 * Chooses the key for checking releases: the environment setting when it holds text, else the
 * built-in one. Both pass through the same hexadecimal parser.
 */
#include "platform/signature/ReleaseKey.h"

#include <cstdlib>
#include <string>

namespace platform::signature {

Result<DetachedSignature::PublicKey> ReleaseKey::current() {
    const char* set = std::getenv(SETTING);
    if (!set || !*set)
        return DetachedSignature::publicKeyFromHex(BUILT_IN);
    auto key = DetachedSignature::publicKeyFromHex(set);
    if (!key)
        return Error{0, std::string(SETTING) + " is not a public key: " + key.error().message};
    return key;
}

}  // namespace platform::signature
