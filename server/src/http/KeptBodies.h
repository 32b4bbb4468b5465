#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "http/Response.h"

namespace server::http {

// Texts that many answers send alike (the kept catalogue pages), each copied once into a sealed
// in-memory file, so that the loop hands the file's pages to the sockets with sendfile() instead of
// copying the same bytes into every socket. A file lives while its text does.
class KeptBodies {
public:
    // The file holding the text, made on first sight of it; nothing when none can be made.
    std::shared_ptr<OpenFile> fileOf(const std::shared_ptr<const std::string>& text);

private:
    struct Entry {
        std::weak_ptr<const std::string> text;
        std::shared_ptr<OpenFile> file;
    };

    std::mutex mutex_;
    std::unordered_map<const std::string*, Entry> entries_;
};

}  // namespace server::http
