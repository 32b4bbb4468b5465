#pragma once
// Points the storage directory at a fresh temporary folder while it exists, so that
// tables and downloads of a test never touch the user's own folder.

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace orvex_test {

class StorageSandbox {
public:
    StorageSandbox() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-data-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
        if (const char* before = getenv("ORBILO_STORAGE_DIR")) {
            previous_ = before;
        }
        setenv("ORBILO_STORAGE_DIR", path_.c_str(), 1);
    }
    ~StorageSandbox() {
        if (previous_) {
            setenv("ORBILO_STORAGE_DIR", previous_->c_str(), 1);
        } else {
            unsetenv("ORBILO_STORAGE_DIR");
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    StorageSandbox(const StorageSandbox&) = delete;
    StorageSandbox& operator=(const StorageSandbox&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<std::string> previous_;
};

}  // namespace orvex_test
