/*
 * Goes through the fixed installer names, reads each file present whole into memory, signs the
 * bytes and writes the signature beside it. Absent installers are skipped, but finding none is an
 * error. An exception midway leaves the signatures already written in place.
 */
#include "release/ReleaseSigner.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace server::release {

std::vector<std::filesystem::path> ReleaseSigner::signFolder(const SigningKey& key,
                                                             const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> signedFiles;
    for (const char* name : INSTALLERS) {
        std::filesystem::path installer = folder / name;
        std::error_code error;
        if (!std::filesystem::is_regular_file(installer, error)) {
            continue;
        }
        std::ifstream in(installer, std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        // A file that could not be opened is neither good nor at its end, so it throws here
        // instead of being signed as empty content.
        if (!in.good() && !in.eof()) {
            throw std::runtime_error("cannot read " + installer.string());
        }
        auto signature = key.sign(bytes);
        std::filesystem::path signatureFile = installer;
        // Appends to the whole name, giving setup.exe.sig; replacing the extension would give
        // setup.sig for all three installers.
        signatureFile += ".sig";
        std::ofstream out(signatureFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(signature.data()),
                  static_cast<std::streamsize>(signature.size()));
        // Flushing pushes out buffered bytes now, so a full disk is reported; the stream's
        // destructor would swallow the error.
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + signatureFile.string());
        }
        signedFiles.push_back(installer);
    }
    if (signedFiles.empty()) {
        throw std::runtime_error(folder.string() + " holds none of setup.exe, setup.deb and setup.apk");
    }
    return signedFiles;
}

}  // namespace server::release
