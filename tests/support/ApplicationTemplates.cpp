/*
 * Collects the XML files below uis/, sorts them and hands each accepted one to the factory with
 * its content, read whole through readFile.
 */
#include "support/ApplicationTemplates.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "orvex/factory/Factory.h"

namespace test {

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void addApplicationTemplates(orvex::factory::Factory& factory,
                             const std::function<bool(const std::string& relativePath)>& keep) {
    const std::filesystem::path root = std::filesystem::path(ORBILO_SOURCE_DIR) / "uis";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the templates arrive in the same order
    // on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // generic_string() writes forward slashes on every platform, so names and filters can rely
        // on them.
        const std::string relative = std::filesystem::relative(file, root).generic_string();
        // An empty function must be tested first, since calling one throws; without a filter every
        // file is kept.
        if (!keep || keep(relative)) {
            factory.addTemplate(relative, readFile(file));
        }
    }
}

}  // namespace test
