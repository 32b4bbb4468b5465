#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace server::cli {

// "orbilo-server [command] [--name value]... [word]...". Options are only those the command knows;
// anything else is an error, so a mistyped option never passes unnoticed.
class Arguments {
public:
    // Throws std::invalid_argument on an unknown option or an option without its value.
    Arguments(int argc, char** argv, const std::set<std::string>& commands,
              const std::set<std::string>& valueOptions, const std::set<std::string>& flagOptions);

    const std::string& command() const { return command_; }
    std::optional<std::string> value(const std::string& option) const;
    std::string valueOr(const std::string& option, const std::string& fallback) const;
    int integerOr(const std::string& option, int fallback) const;
    bool flag(const std::string& option) const { return flags_.count(option) > 0; }
    const std::vector<std::string>& words() const { return words_; }

private:
    std::string command_;
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::vector<std::string> words_;
};

}  // namespace server::cli
