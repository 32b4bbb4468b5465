/*
 * Streams a download into a partial file and renames it to the destination once the transfer has
 * completed. The constructor starts the transfer when a URL is given, and the HTTP handlers turn
 * its progress, completion and failure into events on the loader. Those handlers capture the
 * loader itself, so the transfer is aborted when the loader goes away.
 */
#include "orvex/data/cache/FileLoader.h"

#include <utility>

#include "orvex/events/FileEventType.h"
#include "orvex/events/OVEvent.h"
#include "orvex/net/Server.h"
#include "platform/fs/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Trace.h"

namespace orvex::data::cache {

namespace {

// For "data.bin" this gives ".data.bin.part" in the same folder, so the final rename does not have
// to cross file systems.
std::filesystem::path partialPathOf(const std::filesystem::path& file) {
    std::filesystem::path partial = file;
    std::string name = ".";
    name.append(file.filename().string()).append(".part");
    partial.replace_filename(name);
    return partial;
}

}  // namespace

// partial_ is computed from file_, which relies on file_ being declared first in the class.
FileLoader::FileLoader(std::optional<std::string> url, std::filesystem::path file, bool longURL)
    : file_(std::move(file)), partial_(partialPathOf(file_)) {
    if (url) {
        start(*url, longURL);
    }
}

FileLoader::~FileLoader() {
    transfer_.abort();
}

void FileLoader::start(const std::string& url, bool longURL) {
    auto request = longURL ? net::Server::createLongURLRequest(url) : net::Server::createURLRequest(url);
    auto* client = platform::net::HttpClient::current();
    // Without a client the loader stays idle: only a trace is written, and no error event is sent.
    if (client == nullptr) {
        platform::system::trace("FileLoader: no HTTP client is running");
        return;
    }
    platform::net::HttpHandlers handlers;
    // With 50 of 200 bytes received, the event carries 0.25 and 200.
    handlers.progress = [this](std::uint64_t received, std::uint64_t total) {
        // An unknown total gives no finite ratio: 0 until the server tells the size.
        const double ratio = total == 0 ? 0.0 : static_cast<double>(received) / static_cast<double>(total);
        events::OVEvent event(std::string(events::FileEventType::LOADING_FILE), false, ratio, total);
        dispatchEvent(event);
    };
    handlers.done = [this](platform::net::HttpResponse& response) { complete(response.bytesReceived); };
    handlers.failed = [this](const platform::net::HttpFailure&) {
        events::OVEvent event{std::string(events::FileEventType::LOAD_FILE_ERROR)};
        dispatchEvent(event);
    };
    transfer_ = client->download(std::move(request), partial_.string(), std::move(handlers));
}

void FileLoader::complete(std::uint64_t bytesReceived) {
    // A listener may destroy this loader, or drop its last reference, inside its handler:
    // the completed body still becomes the destination.
    const auto partial = partial_;
    // Both paths are local copies because members may be gone once dispatchEvent returns; nothing
    // after it may touch this.
    const auto file = file_;
    events::OVEvent event(std::string(events::FileEventType::LOAD_FILE_COMPLETE), false, bytesReceived);
    dispatchEvent(event);
    // If the rename fails, the partial file is removed and only a trace tells of it, as the
    // completion event has already gone out.
    if (auto moved = platform::fs::rename(partial, file); !moved) {
        platform::system::trace("FileLoader: can't write " + file.string() + ": " + moved.error().message);
        (void)platform::fs::removeFile(partial);
    }
}

void FileLoader::destroy() {
    transfer_.abort();
}

}  // namespace orvex::data::cache
