#pragma once
// A fresh folder below the system's temporary folder, removed with everything
// in it when the object goes. ScopedEnv sets an environment variable for a scope.

#include <filesystem>
#include <optional>
#include <string>

namespace test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }
    // Writes a file below the folder (creating folders on the way).
    void write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path path_;
};

class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// Points ORBILO_APP_DIR and ORBILO_STORAGE_DIR at two temporary folders.
class TempAppDirs {
public:
    TempAppDirs();
    const std::filesystem::path& appDir() const { return app_.path(); }
    const std::filesystem::path& storageDir() const { return storage_.path(); }

private:
    TempDir app_;
    TempDir storage_;
    ScopedEnv appEnv_;
    ScopedEnv storageEnv_;
};

}  // namespace test
