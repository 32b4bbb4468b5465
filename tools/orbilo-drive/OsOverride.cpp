#include "OsOverride.h"

#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <vector>

// NOTE: the platform describes the system as "sysname release machine" from
// uname() and offers no way to replace it. Until it does, the driver (this
// executable only; never the application) answers uname() itself, splitting the
// given text so that the platform puts it back together unchanged.

namespace {

struct Description {
    std::string sysname;
    std::string release;
    std::string machine;
};

std::optional<Description>& replaced() {
    static std::optional<Description> description;
    return description;
}

void copyField(char* field, std::size_t size, const std::string& text) {
    const std::size_t n = std::min(size - 1, text.size());
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

}  // namespace

extern "C" int uname(struct utsname* name) noexcept {
    const long result = syscall(SYS_uname, name);
    if (result == 0 && replaced()) {
        copyField(name->sysname, sizeof name->sysname, replaced()->sysname);
        copyField(name->release, sizeof name->release, replaced()->release);
        copyField(name->machine, sizeof name->machine, replaced()->machine);
    }
    return int(result);
}

namespace drive {

void overrideOsDescription(const std::string& text) {
    std::vector<std::string> words;
    for (std::size_t pos = 0; pos <= text.size();) {
        std::size_t blank = text.find(' ', pos);
        if (blank == std::string::npos)
            blank = text.size();
        words.push_back(text.substr(pos, blank - pos));
        pos = blank + 1;
    }
    Description d;
    // The last two words become release and machine, the rest the system name.
    while (words.size() < 3) words.push_back("");
    d.machine = words.back();
    words.pop_back();
    d.release = words.back();
    words.pop_back();
    for (std::size_t i = 0; i < words.size(); ++i) d.sysname += (i ? " " : "") + words[i];
    replaced() = d;
}

}  // namespace drive
