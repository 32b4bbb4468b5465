#pragma once

#include <filesystem>

namespace server::seed {

// The font file fontconfig prefers for Simplified Chinese, for text burned into the demo media.
class FontLocator {
public:
    // Throws when fontconfig finds none (install fonts-noto-cjk).
    static std::filesystem::path chineseFont();
};

}  // namespace server::seed
