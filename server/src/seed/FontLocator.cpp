/*
 * Asks fontconfig's fc-match for its preferred sans font for zh-cn and returns the file's path,
 * but only if the reply lists that language and the file exists.
 */
#include "seed/FontLocator.h"

#include <stdexcept>

#include "seed/ProcessRunner.h"

namespace server::seed {

std::filesystem::path FontLocator::chineseFont() {
    // fontconfig always names some font; only one that covers zh-cn will do.
    ProcessRunner::Result found =
        ProcessRunner::run({"fc-match", "-f", "%{file}\n%{lang}", "sans:lang=zh-cn"});
    std::size_t newline = found.output.find('\n');
    std::filesystem::path file = found.output.substr(0, newline);
    // Bars at both ends let the search match whole entries only: "en|zh-cn" becomes "|en|zh-cn|",
    // which contains "|zh-cn|".
    std::string languages = "|";
    if (newline != std::string::npos) {
        languages.append(found.output, newline + 1).append("|");
    }
    std::error_code error;
    if (found.exitCode != 0 || file.empty() || languages.find("|zh-cn|") == std::string::npos ||
        !std::filesystem::is_regular_file(file, error)) {
        throw std::runtime_error(
            "fontconfig knows no Chinese font; install fonts-noto-cjk or pass --font FILE");
    }
    return file;
}

}  // namespace server::seed
