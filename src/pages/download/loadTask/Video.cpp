/*
 * Keeps a video's address and status with the file it claims and the record of its unfinished
 * download, and stores them as attributes of a video element. File names come from the address:
 * its last path segment with unusable bytes replaced, or a hash of the whole address when that
 * segment will not do. The changeTo... methods set status_ before they tell the task, which counts
 * and saves by it, while setStatus tells no one. file_, recorded_ and size_ belong together: a
 * name that is only assumed has recorded_ false and is not saved.
 */
#include "pages/download/loadTask/Video.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "pages/download/loadTask/VideoCreator.h"

namespace pages::download::loadTask {

namespace {

// Bytes, not characters: a UTF-8 name of this length still fits every file system.
constexpr std::size_t LONGEST_NAME = 200;
constexpr std::size_t LONGEST_EXTENSION = 8;

// The slash is not listed because nameOf has already cut the name after the last one. Bytes from
// 0x80 up pass, so UTF-8 names stay as they are.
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
    // Cut at the first dot, not the last, and trailing blanks dropped: "nul.tar.gz" and "con .mp4"
    // are both caught.
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (stem == device)
            return true;
    if (stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")))
        return stem[3] >= '1' && stem[3] <= '9';
    return false;
}

// The product wraps modulo 2^64, as this hash expects. File names are built from it, so the result
// for an address has to stay the same from one run to the next.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string hexOf(std::uint64_t value, int digits) {
    // Sixteen digits and the closing zero; hexOf keeps the leading digits.
    std::array<char, 17> hex{};
    std::snprintf(hex.data(), hex.size(), "%016llx", static_cast<unsigned long long>(value));
    return std::string(hex.data(), std::size_t(std::clamp(digits, 1, 16)));
}

// The extension of a name: from its last dot, when that is short and plain.
std::string_view extensionOf(std::string_view name) {
    const auto dot = name.rfind('.');
    // The size counted from the dot includes it: "clip.mp4" gives 4. A name such as ".mp4" or "a."
    // has no extension here.
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot > LONGEST_EXTENSION + 1 ||
        name.size() - dot < 2)
        return {};
    for (unsigned char c : name.substr(dot + 1))
        if (!std::isalnum(c))
            return {};
    return name.substr(dot);
}

}  // namespace

// name_ is made from the member URL_, the parameter being moved from by then, so URL_ has to be
// declared before name_ in the class.
Video::Video(std::string URL, int status, VideoCreator* task)
    : URL_(std::move(URL)), name_(nameOf(URL_)), status_(validStatus(status)), task_(task) {
    assumeWhenLoaded();
}

void Video::setStatus(int status) {
    status_ = validStatus(status);
    assumeWhenLoaded();
}

void Video::assumeWhenLoaded() {
    // A video set to LOADED without a file is taken to lie under the name from its address, with
    // its size unknown (0).
    if (status_ == LOADED && file_.empty()) {
        file_ = name_;
        recorded_ = false;
        size_ = 0;
    }
}

void Video::setWritten(std::string file, std::uint64_t size) {
    file_ = std::move(file);
    recorded_ = true;
    size_ = size;
}

void Video::forgetFile() {
    file_.clear();
    recorded_ = false;
    size_ = 0;
}

bool Video::isPlainName(std::string_view name) {
    // A name is plain when nameOf leaves it unchanged. "a/b" would become "b" and "a." would
    // become "a", so neither is plain.
    return !name.empty() && nameOf(std::string(name)) == name;
}

// "clip.mp4" with 8 digits and serial 2 becomes "clip-", eight hex digits, "-2.mp4"; serial 0 adds
// no number.
std::string Video::nameWithHash(const std::string& name, std::string_view URL, int digits, int serial) {
    const std::string_view extension = extensionOf(name);
    std::string stem = name.substr(0, name.size() - extension.size());
    std::string tail(1, '-');
    tail += hexOf(fnv1a(URL), digits);
    if (serial > 0) {
        tail += '-';
        tail += std::to_string(serial);
    }
    tail += extension;
    if (stem.size() + tail.size() > LONGEST_NAME) {
        // Only the stem is shortened: the hash and serial tell the names apart, and the extension
        // has to survive.
        stem.resize(LONGEST_NAME > tail.size() ? LONGEST_NAME - tail.size() : 0);
        // Not in the middle of a character.
        while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80) stem.pop_back();
        // The lead byte goes too, so a multi-byte character ending exactly at the cut is dropped
        // whole; an ASCII end stays.
        if (!stem.empty() && static_cast<unsigned char>(stem.back()) >= 0xC0)
            stem.pop_back();
    }
    return stem + tail;
}

std::string Video::derivedName(std::string_view URL, std::string_view extension) {
    // Hashes the whole address with its query, so addresses differing only there get different
    // names, unlike names taken from the segment.
    std::string name = "video-" + hexOf(fnv1a(URL), 16);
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
    // Cut before the slash is looked for, as a query may contain slashes. "a/v.mp4?x=1" and
    // "a/v.mp4?x=2" therefore both give "v.mp4"; nameWithHash can tell them apart.
    if (const auto end = path.find_first_of("?#"); end != std::string_view::npos)
        path = path.substr(0, end);
    const auto slash = path.rfind('/');
    std::string_view segment = slash == std::string_view::npos ? path : path.substr(slash + 1);

    std::string name;
    name.reserve(segment.size());
    // Byte for byte, so the length is kept, but "a:b" and "a*b" both become "a_b".
    for (unsigned char c : segment) name.push_back(unsafeByte(c) ? '_' : char(c));
    // Windows drops trailing dots and blanks: "a." and "a" would be one file.
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();

    if (name.empty() || onlyDotsAndSpaces(name) || deviceName(name) || name.size() > LONGEST_NAME) {
        const auto dot = name.rfind('.');
        // The extension is still passed on: "con.mp4" becomes "video-", sixteen hex digits,
        // ".mp4".
        return derivedName(
            URL, dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot));
    }
    return name;
}

int Video::validStatus(int status) {
    // A number outside the range counts as not loaded.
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

// Assumes no file name, unlike setStatus, and the task saves within this call. setWritten has to
// come first for the file to be in that record.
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
    // The video can be asked for again; only the task keeps the error, since validStatus accepts
    // nothing above LOADED.
    status_ = READY;
    if (task_)
        task_->changedVideoToError();
}

pugi::xml_node Video::toXML(pugi::xml_node parent) const {
    pugi::xml_node video = parent.append_child("video");
    video.append_attribute("url").set_value(URL_.c_str());
    video.append_attribute("status").set_value(status_);
    if (recorded_) {
        video.append_attribute("file").set_value(file_.c_str());
        if (size_ > 0)
            video.append_attribute("size").set_value(static_cast<unsigned long long>(size_));
    }
    // Without a total the record is of no use for going on, because judge compares the total of
    // the range with it.
    if (status_ != LOADED && partial_.total > 0) {
        video.append_attribute("total").set_value(static_cast<unsigned long long>(partial_.total));
        if (!partial_.etag.empty())
            video.append_attribute("etag").set_value(partial_.etag.c_str());
        else if (!partial_.modified.empty())
            video.append_attribute("modified").set_value(partial_.modified.c_str());
    }
    return video;
}

namespace {

// A whole decimal number; 0 for anything else.
std::uint64_t savedByteCount(std::string_view text) {
    std::uint64_t value = 0;
    if (auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

// A validator goes back into a header: one line of printable bytes.
bool validatorFitsHeader(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; });
}

}  // namespace

void Video::readXML(const pugi::xml_node& video) {
    Partial partial;
    partial.total = savedByteCount(video.attribute("total").value());
    partial.etag = video.attribute("etag").value();
    partial.modified = video.attribute("modified").value();
    // Taken whole or not at all: one unfit validator drops the total as well, so no download is
    // continued on half a record.
    if (partial.total > 0 && validatorFitsHeader(partial.etag) && validatorFitsHeader(partial.modified))
        partial_ = std::move(partial);
    const std::string_view file = video.attribute("file").value();
    // Also keeps a saved name such as "../x" from pointing out of the folder. The partial record
    // above is kept even when the name is refused.
    if (!isPlainName(file))
        return;
    setWritten(std::string(file), savedByteCount(video.attribute("size").value()));
}

}  // namespace pages::download::loadTask
