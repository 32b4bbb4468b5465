#pragma once
// The public key that installers of new releases must be signed with.
//
//   ORBILO_RELEASE_PUBLIC_KEY ... 64 hexadecimal digits (the release key's .pub file
//                                 of the server's keygen); unset or empty: the
//                                 built-in key of the published releases
//
// A setting that is not a key is an error, never a fallback to the built-in key.

#include <string_view>

#include "platform/Result.h"
#include "platform/signature/DetachedSignature.h"

namespace platform::signature {

class ReleaseKey {
public:
    static constexpr const char* SETTING = "ORBILO_RELEASE_PUBLIC_KEY";
    static constexpr std::string_view BUILT_IN =
        "0b47b3631db54d437eb3d80534d389e95ba8ce461c148347f4fdad3505a2dc10";

    static Result<DetachedSignature::PublicKey> current();
};

}  // namespace platform::signature
