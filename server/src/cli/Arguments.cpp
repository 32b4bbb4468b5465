/*
 * Splits a command line into a command, options and plain words in one pass, and converts option
 * values on request. Bad input is reported by std::invalid_argument, from the constructor for
 * unknown or incomplete options and from integerOr() for text that is no number.
 */
#include "cli/Arguments.h"

#include <charconv>
#include <stdexcept>

namespace server::cli {

Arguments::Arguments(int argc, char** argv, const std::set<std::string>& commands,
                     const std::set<std::string>& valueOptions, const std::set<std::string>& flagOptions) {
    int i = 1;
    // Only the first argument can be the command; the same text later on is a plain word.
    if (i < argc && commands.count(argv[i]) > 0) {
        command_ = argv[i++];
    }
    for (; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.rfind("--", 0) != 0) {
            words_.push_back(argument);
            continue;
        }
        std::string name = argument.substr(2);
        std::optional<std::string> inlineValue;
        // Splits at the first '=', so --key=a=b gives the name key and the value a=b.
        if (std::size_t equals = name.find('='); equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // A flag written with a value, as in --quiet=1, fails this test and is an error unless the
        // name is also a value option.
        if (flagOptions.count(name) > 0 && !inlineValue) {
            flags_.insert(name);
        } else if (valueOptions.count(name) > 0) {
            if (inlineValue) {
                values_[name] = *inlineValue;
            } else if (i + 1 < argc) {
                values_[name] = argv[++i];
            } else {
                throw std::invalid_argument("--" + name + " needs a value");
            }
        } else {
            throw std::invalid_argument("unknown option --" + name);
        }
    }
}

std::optional<std::string> Arguments::value(const std::string& option) const {
    auto found = values_.find(option);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string Arguments::valueOr(const std::string& option, const std::string& fallback) const {
    return value(option).value_or(fallback);
}

int Arguments::integerOr(const std::string& option, int fallback) const {
    auto text = value(option);
    if (!text) {
        return fallback;
    }
    int number = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    // from_chars stops at the first character that does not fit: 80x parses as 80 with the end
    // before x, so the end must be checked too.
    if (error != std::errc() || end != text->data() + text->size()) {
        throw std::invalid_argument("--" + option + " needs a whole number, not " + *text);
    }
    return number;
}

}  // namespace server::cli
