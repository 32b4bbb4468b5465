/*
 * Keeps one yes/no choice in a static value shared by the whole process and backed by a small JSON
 * file. shown() fills that value through read(), and choose() goes through shown() first, so the
 * value belongs to the current path before it is changed.
 */
#include "pages/theater/movie/CaptionChoice.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/fs/Files.h"
#include "platform/system/Trace.h"

namespace pages::theater::movie {

namespace {

constexpr const char* SHOWN = "shown";

struct KeptChoice {
    std::filesystem::path file;
    bool shown = true;
    bool known = false;
};

KeptChoice& keptChoice() {
    static KeptChoice value;
    return value;
}

}  // namespace

std::filesystem::path CaptionChoice::file() {
    return platform::fs::storageDirectory() / FILE_NAME;
}

bool CaptionChoice::read() {
    const auto path = file();
    if (!platform::fs::exists(path))
        return true;
    auto text = platform::fs::readFile(path);
    // With exceptions off, bad JSON gives a discarded value and a failed read gives null; neither
    // is an object, so one test catches both.
    const auto record = text.ok() ? nlohmann::json::parse(text.value(), nullptr, false) : nlohmann::json();
    if (!record.is_object() || !record.contains(SHOWN) || !record[SHOWN].is_boolean()) {
        platform::system::trace("The captions choice is not read: " + path.filename().string() +
                                " is damaged");
        return true;
    }
    return record[SHOWN].get<bool>();
}

bool CaptionChoice::shown() {
    KeptChoice& kept = keptChoice();
    if (!kept.known || kept.file != file()) {
        kept.file = file();
        kept.shown = read();
        kept.known = true;
    }
    return kept.shown;
}

void CaptionChoice::choose(bool shownNow) {
    // Without the file test, choosing true on a first run would match the default and write
    // nothing.
    if (shown() == shownNow && platform::fs::exists(file()))
        return;
    // Set before the write, so a failed write still leaves the choice in force for this run.
    keptChoice().shown = shownNow;
    nlohmann::json record;
    record[SHOWN] = shownNow;
    auto written = platform::fs::writeFileAtomic(file(), record.dump());
    if (!written.ok())
        platform::system::trace("The captions choice is not kept: " + written.error().message);
}

}  // namespace pages::theater::movie
