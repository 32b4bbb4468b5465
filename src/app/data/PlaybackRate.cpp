/*
 * Holds the chosen playback rate in memory, backed by a JSON file, and steps through the list of
 * permitted rates. current fills the shared Kept from the file when needed and otherwise answers
 * from memory. choose goes through current first, so Kept already belongs to the right path when
 * its rate is replaced. RATES must stay in ascending order, since slower and faster go by
 * position.
 */
#include "app/data/PlaybackRate.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/fs/Files.h"
#include "platform/system/Trace.h"

namespace app::data {

namespace {

constexpr const char* RATE = "rate";

// The kept rate and the file it belongs to (read again when the storage directory moves).
struct Kept {
    std::filesystem::path file;
    double rate = PlaybackRate::NORMAL;
    bool known = false;
};

Kept& kept() {
    static Kept value;
    return value;
}

// Gives RATES.size() for an unlisted rate. Exact comparison works because the listed rates are all
// exact in binary.
std::size_t indexOf(double rate) {
    const auto& rates = PlaybackRate::RATES;
    return static_cast<std::size_t>(std::find(rates.begin(), rates.end(), rate) - rates.begin());
}

}  // namespace

std::filesystem::path PlaybackRate::file() {
    return platform::fs::storageDirectory() / FILE_NAME;
}

bool PlaybackRate::isRate(double rate) {
    return indexOf(rate) < RATES.size();
}

std::optional<double> PlaybackRate::slower(double rate) {
    const std::size_t at = indexOf(rate);
    if (at >= RATES.size() || at == 0)
        return std::nullopt;
    return RATES[at - 1];
}

std::optional<double> PlaybackRate::faster(double rate) {
    const std::size_t at = indexOf(rate);
    // One test covers the last rate and an unlisted one: 2.0 gives 4 + 1 and an unlisted rate 5 +
    // 1, both at least 5.
    if (at + 1 >= RATES.size())
        return std::nullopt;
    return RATES[at + 1];
}

double PlaybackRate::read() {
    const auto path = file();
    if (!platform::fs::exists(path))
        return NORMAL;
    auto text = platform::fs::readFile(path);
    if (!text.ok()) {
        platform::system::trace("The playback rate is not read: " + text.error().message);
        return NORMAL;
    }
    const auto record = nlohmann::json::parse(text.value(), nullptr, false);
    auto rate = record.is_object() ? record.find(RATE) : record.end();
    // The earlier tests guard the dereference. An integer such as 2 passes as 2.0, while 3 is a
    // number but not listed and counts as damaged.
    if (!record.is_object() || rate == record.end() || !rate->is_number() || !isRate(rate->get<double>())) {
        platform::system::trace("The playback rate is not read: " + path.filename().string() + " is damaged");
        return NORMAL;
    }
    return rate->get<double>();
}

double PlaybackRate::current() {
    Kept& state = kept();
    const auto path = file();
    if (!state.known || state.file != path) {
        state.file = path;
        state.rate = read();
        // Set whatever read returned, so a damaged file is read and traced once per path, not at
        // each call.
        state.known = true;
    }
    return state.rate;
}

platform::Result<void> PlaybackRate::choose(double rate) {
    if (!isRate(rate))
        return platform::Error{EINVAL, "not a playback rate: " + std::to_string(rate)};
    // A missing file is written even when the rate is unchanged, so choosing 1 on a first run
    // creates it.
    if (current() == rate && platform::fs::exists(file()))
        return {};
    // Set before the write, so the choice holds for this run even if the write fails.
    kept().rate = rate;
    nlohmann::json record;
    record[RATE] = rate;
    auto written = platform::fs::writeFileAtomic(file(), record.dump());
    if (!written.ok())
        platform::system::trace("The playback rate is not kept: " + written.error().message);
    return written;
}

}  // namespace app::data
