#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace server::seed {

// Runs a program with an argument list (no shell, so no argument is ever interpreted), optionally in
// another working folder, and collects what it prints.
class ProcessRunner {
public:
    struct Result {
        int exitCode = -1;  // -1 when it could not be started or was killed by a signal
        std::string output;
        std::string errors;
    };

    static Result run(const std::vector<std::string>& arguments, const std::filesystem::path& folder = {});
};

}  // namespace server::seed
