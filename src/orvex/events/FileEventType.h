#pragma once

#include <string_view>

namespace orvex::events {

// The file downloader and pictures loading from an address.
class FileEventType {
public:
    static constexpr std::string_view LOADING_FILE = "fl1";
    static constexpr std::string_view LOAD_FILE_COMPLETE = "fl2";
    static constexpr std::string_view LOAD_FILE_ERROR = "fl3";
};

}  // namespace orvex::events
