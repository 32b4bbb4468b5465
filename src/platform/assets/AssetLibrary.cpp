/*
 * Builds an index of named pictures and animations from the file names under a folder, then
 * decodes them on request. Scanning opens no picture, so a damaged one shows up only when its
 * pixels are first needed. The create methods join the index entry, which holds kind, resolution
 * and frame rate, with the decoded frames, which are cached under the same name; index and cache
 * must therefore be cleared together. Problems with single files are traced and the scan goes on.
 */
#include "platform/assets/AssetLibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/image/ImageDecoder.h"
#include "platform/system/Trace.h"

namespace platform::assets {

namespace {

// Serves both as the resolution recorded by scan() and as the scale given to the decoder in
// pixels(). The two must agree: an SVG 24 units wide is decoded to 48 pixels, and 48 / 2 gives 24
// again.
constexpr double SVG_RESOLUTION = 2.0;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isPictureExtension(const std::string& ext) {
    const std::string e = lower(ext);
    return e == ".png" || e == ".jpg" || e == ".jpeg" || e == ".gif" || e == ".webp" || e == ".svg";
}

// "Button2@2x" -> ("Button2", 2); "Button2" -> ("Button2", 1).
std::pair<std::string, double> splitResolution(const std::string& stem) {
    const std::size_t at = stem.rfind('@');
    // At least one character must stand between the @ and the x. In "Button2@2x" the @ is at 7 and
    // the size is 10, so the digits start at 8 and are 10 - 7 - 2 = 1 long.
    if (at != std::string::npos && stem.size() >= at + 3 && stem.back() == 'x') {
        const std::string_view digits(stem.data() + at + 1, stem.size() - at - 2);
        int factor = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), factor);
        if (ec == std::errc() && ptr == digits.data() + digits.size() && factor >= 1 && factor <= 4) {
            return {stem.substr(0, at), double(factor)};
        }
    }
    return {stem, 1.0};
}

// The empty test matters because all_of() is true for an empty range, and a file called "@2x.png"
// leaves an empty stem.
bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string dotted(const std::string& slashPath) {
    std::string out = slashPath;
    std::replace(out.begin(), out.end(), '/', '.');
    return out;
}

struct Frame {
    long number;
    double resolution;
    fs::Path file;
};

}  // namespace

AssetLibrary& AssetLibrary::instance() {
    static AssetLibrary library(fs::applicationDirectory() / "assets");
    return library;
}

AssetLibrary::AssetLibrary(fs::Path assetsFolder) : folder_(std::move(assetsFolder)) {
    scan();
}

void AssetLibrary::rescan() {
    entries_.clear();
    decoded_.clear();
    scan();
}

void AssetLibrary::scan() {
    if (!fs::isDirectory(folder_)) {
        return;
    }
    auto listing = fs::listRecursive(folder_);
    if (!listing) {
        system::trace("assets: cannot list " + folder_.string() + ": " + listing.error().message);
        return;
    }
    // Frames are gathered first and made into entries after the loop, so it doesn't matter where
    // in the listing a folder's frames and its frames.json come.
    std::map<std::string, std::vector<Frame>> frameFolders;  // slash path of the folder -> frames
    std::map<std::string, fs::Path> frameSettings;           // slash path of the folder -> frames.json
    for (const fs::DirEntry& entry : listing.value()) {
        const fs::Path relative(entry.path);
        const std::string parent = relative.parent_path().generic_string();
        const std::string fileName = relative.filename().string();
        if (fileName == "frames.json") {
            frameSettings[parent] = folder_ / relative;
            continue;
        }
        if (!isPictureExtension(relative.extension().string())) {
            continue;
        }
        const bool svg = lower(relative.extension().string()) == ".svg";
        auto [stem, resolution] = splitResolution(relative.stem().string());
        if (svg)
            resolution = SVG_RESOLUTION;
        // "Circle/003.png" is frame 3 of Circle, while "003.png" directly in the root is an
        // ordinary picture, since the root has no name to give an animation.
        if (allDigits(stem) && !parent.empty()) {
            long number = 0;
            std::from_chars(stem.data(), stem.data() + stem.size(), number);
            frameFolders[parent].push_back(Frame{number, resolution, folder_ / relative});
            continue;
        }
        const std::string name = dotted(parent.empty() ? stem : parent + "/" + stem);
        auto found = entries_.find(name);
        if (found != entries_.end()) {
            // Several files for one name: the sharper one wins.
            system::trace(
                "assets: " + name + " has more than one file; " +
                (resolution > found->second.resolution ? entry.path : found->second.files[0].string()) +
                " is used");
            if (resolution <= found->second.resolution)
                continue;
        }
        entries_[name] = AssetEntry{name, AssetKind::Bitmap, resolution, {folder_ / relative}, std::nullopt};
    }
    for (auto& [parent, frames] : frameFolders) {
        const std::string name = dotted(parent);
        // Sorted by value, so frame 10 follows frame 9 even without leading zeros.
        std::sort(frames.begin(), frames.end(),
                  [](const Frame& a, const Frame& b) { return a.number < b.number; });
        AssetEntry entry{name, AssetKind::Animation, frames.front().resolution, {}, std::nullopt};
        long expected = 1;
        for (const Frame& frame : frames) {
            // Once a frame is kept, expected is its number plus one, so a second file with that
            // number, such as 2.png beside 002.png, matches here.
            if (frame.number == expected - 1) {
                system::trace("assets: " + name + " has two files for frame " + std::to_string(frame.number) +
                              "; " + frame.file.filename().string() + " is ignored");
                continue;
            }
            // With frames 1, 2 and 5, the last meets expected 3 and the trace names 3 to 4 as
            // lacking. The gap isn't filled: 5 becomes the third picture.
            if (frame.number != expected) {
                system::trace("assets: " + name + " lacks frame " + std::to_string(expected) +
                              (frame.number > expected + 1 ? " to " + std::to_string(frame.number - 1) : "") +
                              "; the frames that exist are played in order");
            }
            if (frame.resolution != entry.resolution) {
                system::trace("assets: " + name + " mixes resolutions; frame " +
                              std::to_string(frame.number) + " is drawn at the first frame's");
            }
            entry.files.push_back(frame.file);
            expected = frame.number + 1;
        }
        const auto settings = frameSettings.find(parent);
        if (settings != frameSettings.end()) {
            const auto text = fs::readFile(settings->second);
            // With exceptions off, malformed JSON gives a discarded value, and an unreadable file
            // gives a null one; both fail is_object() below, which also guards the lookup.
            const auto json = text ? nlohmann::json::parse(text.value(), nullptr, false) : nlohmann::json();
            const auto rate = json.is_object() ? json.find("frameRate") : json.end();
            if (json.is_object() && rate != json.end() && rate->is_number() && rate->get<double>() > 0 &&
                std::isfinite(rate->get<double>())) {
                entry.frameRate = rate->get<double>();
            } else {
                system::trace("assets: " + settings->second.string() +
                              " has no valid frameRate and is ignored");
            }
        }
        // Frame folders are entered after the pictures, so the assignment below replaces a picture
        // of the same name.
        if (entries_.count(name)) {
            system::trace("assets: " + name + " is both a picture and a frame folder; the frames are used");
        }
        entries_[name] = std::move(entry);
    }
}

bool AssetLibrary::has(std::string_view name) const {
    return entries_.find(name) != entries_.end();
}

// The pointer refers into entries_ and dangles after rescan().
const AssetEntry* AssetLibrary::find(std::string_view name) const {
    const auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
}

std::vector<std::string> AssetLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

// Caches only a complete success: one unreadable or undecodable frame fails the whole asset, and
// the next call reads its files again from the first. The result follows the frame order set by
// scan().
Result<std::vector<render::SharedPixels>> AssetLibrary::pixels(std::string_view name) {
    const auto cached = decoded_.find(name);
    if (cached != decoded_.end()) {
        return cached->second;
    }
    const AssetEntry* entry = find(name);
    if (!entry) {
        return Error{0, "assets: no asset named " + std::string(name)};
    }
    std::vector<render::SharedPixels> frames;
    frames.reserve(entry->files.size());
    for (const fs::Path& file : entry->files) {
        auto bytes = fs::readFile(file);
        if (!bytes) {
            return Error{bytes.error().code,
                         "assets: cannot read " + file.string() + ": " + bytes.error().message};
        }
        const std::string& data = bytes.value();
        const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(data.data()),
                                                 data.size());
        const bool svg = lower(file.extension().string()) == ".svg";
        auto decoded = image::ImageDecoder::decode(view, svg ? SVG_RESOLUTION : 1.0);
        if (!decoded) {
            return Error{0, "assets: " + file.string() + ": " + decoded.error().message};
        }
        frames.push_back(std::move(decoded).value());
    }
    decoded_.emplace(std::string(name), frames);
    return frames;
}

// Decodes the whole asset on first use just to measure the first frame. An 88 x 40 pixel picture
// at resolution 2 gives 44 x 20. A decoding failure is not traced here, unlike in the create
// methods.
std::optional<display::Point> AssetLibrary::naturalSize(std::string_view name) {
    const AssetEntry* entry = find(name);
    if (!entry)
        return std::nullopt;
    auto frames = pixels(name);
    if (!frames || frames.value().empty())
        return std::nullopt;
    const render::PixelBuffer& first = *frames.value().front();
    return display::Point{first.width / entry->resolution, first.height / entry->resolution};
}

std::unique_ptr<display::Bitmap> AssetLibrary::createBitmap(std::string_view name) {
    const AssetEntry* entry = find(name);
    if (!entry || entry->kind != AssetKind::Bitmap)
        return nullptr;
    auto frames = pixels(name);
    if (!frames) {
        system::trace(frames.error().message);
        return nullptr;
    }
    // front() is valid because scan() gives a Bitmap entry exactly one file.
    return std::make_unique<display::Bitmap>(frames.value().front(), entry->resolution);
}

std::unique_ptr<display::AnimatedBitmap> AssetLibrary::createAnimation(std::string_view name) {
    const AssetEntry* entry = find(name);
    if (!entry || entry->kind != AssetKind::Animation)
        return nullptr;
    auto frames = pixels(name);
    if (!frames) {
        system::trace(frames.error().message);
        return nullptr;
    }
    // A frames.json rate of 12 is passed as 12, a missing or rejected one as 24.
    auto animation = std::make_unique<display::AnimatedBitmap>(
        frames.value(), entry->frameRate.value_or(DEFAULT_FRAME_RATE), entry->resolution);
    animation->gotoAndStop(1);
    return animation;
}

std::unique_ptr<display::DisplayObject> AssetLibrary::create(std::string_view name) {
    const AssetEntry* entry = find(name);
    if (!entry)
        return nullptr;
    if (entry->kind == AssetKind::Animation)
        return createAnimation(name);
    // Reached for Bitmap alone while AssetKind has two values; a further kind would get nullptr
    // from createBitmap().
    return createBitmap(name);
}

}  // namespace platform::assets
