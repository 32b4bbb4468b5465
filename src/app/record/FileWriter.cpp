/*
 * Puts bytes on disk either by appending through C stdio or by an atomic replacement, and hands
 * failures back as a Result.
 */
#include "app/record/FileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/fs/Files.h"

namespace app::record {

namespace {

platform::Error failure(const std::filesystem::path& path, int code) {
    return platform::Error{code, path.filename().string() + ": " + std::strerror(code)};
}

}  // namespace

FileWriter::~FileWriter() = default;

platform::Result<void> FileWriter::append(const std::filesystem::path& path, std::string_view bytes) {
    if (auto made = platform::fs::createDirectories(path.parent_path()); !made)
        return made.error();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.string().c_str(), "ab"),
                                                         &std::fclose);
    if (!file)
        return failure(path, errno);
    // A short write counts as a failure although part of the bytes may already be in the file. EIO
    // stands in when errno holds no code.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fflush(file.get()) != 0)
        return failure(path, errno != 0 ? errno : EIO);
    // Closing can still report an error, so it is checked. release() comes first because the
    // stream is gone even when fclose fails, and the pointer must not close it again.
    if (std::fclose(file.release()) != 0)
        return failure(path, errno != 0 ? errno : EIO);
    return {};
}

platform::Result<void> FileWriter::replace(const std::filesystem::path& path, std::string_view bytes) {
    return platform::fs::writeFileAtomic(path, bytes);
}

FileWriter& FileWriter::standard() {
    static FileWriter writer;
    return writer;
}

}  // namespace app::record
