#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "seed/MediaGenerator.h"

namespace server::testing {

// Keeps the jobs instead of running ffmpeg. With placeholders on, every file the jobs name is
// written with known bytes (byte i of a file is (i * 7 + length of its name) % 251), so the static
// files can be checked byte for byte without generating real media.
class RecordingMediaGenerator final : public seed::MediaGenerator {
public:
    static constexpr std::size_t VIDEO_BYTES = 100'000;
    static constexpr std::size_t PICTURE_BYTES = 300;

    explicit RecordingMediaGenerator(bool placeholders = false) : placeholders_(placeholders) {}

    void generate(const seed::MediaJobs& jobs, const std::filesystem::path& mediaFolder) override {
        recorded = jobs;
        ++runs;
        if (!placeholders_) {
            return;
        }
        for (const auto& video : jobs.videos) {
            for (const auto& output : video.outputs) {
                write(mediaFolder / output, VIDEO_BYTES);
            }
        }
        for (const auto& picture : jobs.pictures) {
            write(mediaFolder / picture.output, PICTURE_BYTES);
        }
    }

    static std::string placeholder(const std::filesystem::path& file, std::size_t size) {
        std::string bytes(size, '\0');
        std::size_t salt = file.filename().string().size();
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>((i * 7 + salt) % 251);
        }
        return bytes;
    }

    seed::MediaJobs recorded;
    int runs = 0;

private:
    static void write(const std::filesystem::path& file, std::size_t size) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << placeholder(file, size);
    }

    bool placeholders_;
};

}  // namespace server::testing
