#pragma once
// Starting a downloaded installer, only after its signature check.
//
//   verify ......... the installer file against its detached signature file (the
//                    release's ".sig" beside it) and a public key
//   startVerified .. verify with the release key (ReleaseKey), then start the
//                    installer as a separate process of its own session, with no
//                    arguments (on Linux: made executable for its owner and run as a
//                    program). Returns the process id.
//
// Errors carry a Failure as their code, so callers can tell a refused installer
// from one that could not be started.

#include <filesystem>

#include "platform/Result.h"
#include "platform/signature/DetachedSignature.h"

namespace platform::signature {

class Installer {
public:
    enum Failure {
        UNREADABLE = 1,    // the installer or its signature file can't be read
        NOT_VERIFIED = 2,  // the signature does not match (or no usable key)
        NOT_STARTED = 3,   // verified, but the process could not be started
    };

    static Result<void> verify(const std::filesystem::path& installer, const std::filesystem::path& signature,
                               const DetachedSignature::PublicKey& key);
    static Result<int> startVerified(const std::filesystem::path& installer,
                                     const std::filesystem::path& signature);

private:
    static Result<int> start(const std::filesystem::path& installer);
};

}  // namespace platform::signature
