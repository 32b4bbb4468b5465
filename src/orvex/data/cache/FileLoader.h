#pragma once
// Downloads one file over HTTP into a local file, reporting on the loader itself (not
// through the element tree; listeners attach to the loader):
//
//   "fl1" LOADING_FILE ........ each progress report: dataA received/total (0 to 1; 0 while
//                               the total is unknown), dataB the total
//   "fl2" LOAD_FILE_COMPLETE .. the transfer completed: dataA the bytes received; the
//                               destination is written right after this event, so a
//                               listener uses the file later, not inside its handler
//   "fl3" LOAD_FILE_ERROR ..... a transport failure or a refused transfer; nothing is written
//
// The body streams to a hidden partial file next to the destination, which takes the
// destination's name after "fl2"; a failure or destroy leaves no file behind.
// Requests carry the server headers (User-Agent, and Authorization towards the API only).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/display/EventDispatcher.h"
#include "platform/net/HttpTransfer.h"

namespace orvex::data::cache {

class FileLoader : public platform::display::EventDispatcher {
public:
    // url none: nothing starts and no event is ever sent. longURL: url is an absolute
    // address used unchanged; otherwise a path appended to the API base URL.
    FileLoader(std::optional<std::string> url, std::filesystem::path file, bool longURL = false);
    ~FileLoader() override;

    // Cancels a running transfer; no event follows and no file is written.
    void destroy();

    const std::filesystem::path& file() const { return file_; }
    bool loading() const { return transfer_.active(); }

private:
    void start(const std::string& url, bool longURL);
    void complete(std::uint64_t bytesReceived);

    std::filesystem::path file_;
    std::filesystem::path partial_;
    platform::net::HttpTransfer transfer_;
};

}  // namespace orvex::data::cache
