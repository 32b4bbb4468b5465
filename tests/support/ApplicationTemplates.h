#pragma once
// The application's own templates, as start-up loads them from uis/ of the source tree.

#include <filesystem>
#include <functional>
#include <string>

namespace orvex::factory {
class Factory;
}

namespace test {

// A whole file's bytes ("" when it cannot be read).
std::string readFile(const std::filesystem::path& path);

// Adds every template file under uis/, in name order, under its path relative to uis/
// ("theater/Page.xml"); keep, when given, chooses by that path.
void addApplicationTemplates(orvex::factory::Factory& factory,
                             const std::function<bool(const std::string& relativePath)>& keep = {});

}  // namespace test
