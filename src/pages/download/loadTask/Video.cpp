/*
 * Derives a video's file name from its address and passes its status changes on to the owning
 * task. The name is computed once, in the constructor: nameOf cleans the last path segment and
 * falls back to derivedName, a hash of the whole address, when the result cannot serve as a file
 * name. Each changeTo... stores the status before it calls the task, because the task counts and
 * saves its videos from inside that call.
 */
#include "pages/download/loadTask/Video.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "pages/download/loadTask/VideoCreator.h"

namespace pages::download::loadTask {

namespace {

// Bytes, not characters: a UTF-8 name of this length still fits every file system.
constexpr std::size_t LONGEST_NAME = 200;
// Counts the dot too, so at most seven characters may follow it.
constexpr std::size_t LONGEST_EXTENSION = 8;

// "/" is not listed because nameOf has already cut the name after the last one. Bytes from 0x80 up
// pass, which keeps UTF-8 characters whole.
bool unsafeByte(unsigned char c) {
    if (c < 0x20 || c == 0x7F)
        return true;
    switch (c) {
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

bool onlyDotsAndSpaces(std::string_view name) {
    for (char c : name)
        if (c != '.' && c != ' ')
            return false;
    return true;
}

// CON, PRN, AUX, NUL, COM1..9, LPT1..9, with or without an extension.
bool deviceName(std::string_view name) {
    // Cut at the first dot, not the last: "con.tar.gz" gives "con" and matches CON once in
    // capitals. With blanks removed, "NUL .txt" matches as well.
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (stem == device)
            return true;
    // "COM1" matches; "COM0" and "COM10" are ordinary names.
    if (stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")))
        return stem[3] >= '1' && stem[3] <= '9';
    return false;
}

// 64-bit FNV-1a. It gives the same value on every run, which std::hash does not promise; changing
// it would give an address another derived name than the one its file is stored under.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

// name_ is built from URL_, not from the moved-out parameter, so URL_ must stay declared before
// name_.
Video::Video(std::string URL, int status, VideoCreator* task)
    : URL_(std::move(URL)), name_(nameOf(URL_)), status_(validStatus(status)), task_(task) {}

std::string Video::derivedName(std::string_view URL, std::string_view extension) {
    // 16 hex digits and the terminating zero.
    std::array<char, 17> hex{};
    std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(fnv1a(URL)));
    std::string name = "video-";
    name.append(hex.data());
    // extension comes with its dot. The test for empty also protects substr(1), which throws on an
    // empty view; a lone "." is refused by the size check further down.
    if (!extension.empty() && extension.size() <= LONGEST_EXTENSION) {
        bool plain = true;
        for (unsigned char c : extension.substr(1)) plain = plain && std::isalnum(c);
        if (plain && extension.size() > 1)
            name.append(extension);
    }
    return name;
}

std::string Video::nameOf(const std::string& URL) {
    std::string_view path = URL;
    // Cut before the search for the slash, since a query may hold one: in "a/clip.mp4?from=x/y"
    // the segment would otherwise be "y".
    if (const auto end = path.find_first_of("?#"); end != std::string_view::npos)
        path = path.substr(0, end);
    const auto slash = path.rfind('/');
    std::string_view segment = slash == std::string_view::npos ? path : path.substr(slash + 1);

    std::string name;
    name.reserve(segment.size());
    // Replaces byte for byte: "clip:1.mp4" becomes "clip_1.mp4".
    for (unsigned char c : segment) name.push_back(unsafeByte(c) ? '_' : char(c));
    // Windows drops trailing dots and blanks: "a." and "a" would be one file.
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();

    // Tested on the cleaned name, because trimming can itself leave nothing or a device name, as
    // "NUL." becomes "NUL".
    if (name.empty() || onlyDotsAndSpaces(name) || deviceName(name) || name.size() > LONGEST_NAME) {
        // The hash covers the query too, so addresses that differ only there get different derived
        // names. "con.mp4" becomes "video-", 16 digits and ".mp4".
        const auto dot = name.rfind('.');
        return derivedName(URL, dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot));
    }
    return name;
}

int Video::validStatus(int status) {
    return status >= READY && status <= LOADED ? status : READY;
}

void Video::changeToWait() {
    status_ = WAIT;
    if (task_)
        task_->changedVideoToWait();
}

void Video::changeToLoading(double ratio) {
    status_ = LOADING;
    if (task_)
        task_->changedVideoToLoading(ratio);
}

void Video::changeToLoaded() {
    status_ = LOADED;
    if (task_)
        task_->changedVideoToLoaded();
}

void Video::changeToReady() {
    status_ = READY;
    if (task_)
        task_->changedVideoToReady();
}

void Video::changeToError() {
    status_ = READY;
    if (task_)
        task_->changedVideoToError();
}

pugi::xml_node Video::toXML(pugi::xml_node parent) const {
    pugi::xml_node video = parent.append_child("video");
    video.append_attribute("url").set_value(URL_.c_str());
    video.append_attribute("status").set_value(status_);
    return video;
}

}  // namespace pages::download::loadTask
