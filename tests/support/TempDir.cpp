/*
 * Provides scoped test surroundings: temporary folders that are deleted and environment variables
 * that are put back when their objects go. TempAppDirs combines both.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace test {

TempDir::TempDir() {
    // mkdtemp fills in the X characters within this string, so it becomes the path of the new
    // folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error code overloads keep the destructor from throwing. Each folder gets its permissions
    // before the iterator's next increment steps into it.
    std::error_code ec;
    // Tests may leave read-only folders behind (failure cases): make them removable.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    // The iterator visits only what lies below the folder, so the folder itself needs its own
    // call.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& content) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    // The old value must be saved before it is overwritten. An unset variable leaves previous_
    // empty, which differs from one set to an empty text, and the destructor then unsets it again.
    if (const char* old = std::getenv(name_.c_str()))
        previous_ = old;
    setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (previous_)
        setenv(name_.c_str(), previous_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

// The folders are declared before the two variables, so their paths exist when the variables are
// set, and the variables are restored before the folders are removed.
TempAppDirs::TempAppDirs()
    : appEnv_("ORBILO_APP_DIR", app_.path().string()),
      storageEnv_("ORBILO_STORAGE_DIR", storage_.path().string()) {}

}  // namespace test
