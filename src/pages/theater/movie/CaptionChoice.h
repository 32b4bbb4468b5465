#pragma once
// Whether the pupil wants the captions of the lesson videos, kept across runs in the
// storage directory as the playback rate is: captions.json, {"shown":false}. Read at first
// use (again when the storage directory is another one); a missing or damaged file reads
// as shown (damaged: one trace line). choose() writes the file whole (atomically) when the
// choice changes.

#include <filesystem>

namespace pages::theater::movie {

class CaptionChoice {
public:
    static constexpr const char* FILE_NAME = "captions.json";

    static std::filesystem::path file();
    static bool shown();
    static void choose(bool shown);

private:
    static bool read();
};

}  // namespace pages::theater::movie
