/*
 * Turns the argument list into DriveOptions in one pass from left to right, stopping at the first
 * error or at a help request. Valued options share one path: the name is split off, matched to its
 * target, given its value and stored. A caller should look at help and error before using the
 * options, because a stopped parse leaves them partly filled.
 */
#include "CommandLine.h"

#include <charconv>

namespace drive {

const char* const USAGE =
    "usage: orbilo-drive [--size WxH] [--app DIR] [--storage DIR] [--api URL] [--os TEXT] [--events] SCRIPT\n"
    "  SCRIPT a file of steps, or - for standard input (see docs/orbilo-drive.md)\n"
    "  --size WxH     window size in pixels (default 1600x900)\n"
    "  --app DIR      application directory (uis/, assets/, application.xml)\n"
    "  --storage DIR  storage directory (default: a fresh temporary folder)\n"
    "  --api URL      API base URL\n"
    "  --os TEXT      operating-system description the application sees\n"
    "  --events       print every event\n"
    "exit status: 0 every step held, 1 a wait timed out or an expectation failed, 2 a bad script";

namespace {

// Splits at the first "x" and requires both sides to be whole numbers from 1 to 16384. "1280x800"
// gives 1280 and 800, while "1280x800x2" fails because its second part, "800x2", holds a letter.
bool readSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    auto readPart = [](const std::string& part, int& out) {
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        // The error code catches numbers too large for an int, and the range test then bounds
        // those that fit.
        return ec == std::errc() && ptr == part.data() + part.size() && out > 0 && out <= 16384;
    };
    // The width may already be stored when the height is refused; the caller reports an error in
    // that case.
    return readPart(text.substr(0, x), width) && readPart(text.substr(x + 1), height);
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    DriveOptions& o = parsed.options;
    std::optional<std::string> script;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        if (argument == "-" || argument.rfind("--", 0) != 0) {
            // A second script is refused instead of silently replacing the first.
            if (script) {
                parsed.error = "only one SCRIPT may be given";
                return parsed;
            }
            script = argument;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            // Returns before the check for a missing script, so asking for help alone is no error.
            parsed.help = true;
            return parsed;
        }
        if (argument == "--events") {
            o.events = true;
            continue;
        }
        std::optional<std::string> value;
        // Only the first "=" separates, so "--os=a=b" gives the name "--os" and the value "a=b".
        if (auto eq = argument.find('='); eq != std::string::npos) {
            value = argument.substr(eq + 1);
            argument.resize(eq);
        }
        // Prefers the value after "=", else takes the next argument. It advances the loop's own
        // index, so that argument is not read again as a script or an option.
        auto takeValue = [&]() -> std::optional<std::string> {
            if (value)
                return value;
            if (i + 1 < arguments.size())
                return arguments[++i];
            return std::nullopt;
        };
        // Stays null for --size alone, whose value is parsed into two numbers instead of being
        // stored as text.
        std::optional<std::string>* target = nullptr;
        if (argument == "--app")
            target = &o.appDirectory;
        else if (argument == "--storage")
            target = &o.storageDirectory;
        else if (argument == "--api")
            target = &o.apiURL;
        else if (argument == "--os")
            target = &o.osDescription;
        else if (argument != "--size") {
            parsed.error = "unknown option " + argument;
            return parsed;
        }
        // Called once the name is known, so an unknown option is reported as such even when it is
        // the last argument.
        auto given = takeValue();
        if (!given) {
            parsed.error = argument + " needs a value";
            return parsed;
        }
        if (target) {
            // An empty text is a legitimate value for --os only: "--os=" is stored, "--app=" is an
            // error.
            if (given->empty() && target != &o.osDescription) {
                parsed.error = argument + " needs a value";
                return parsed;
            }
            *target = *given;
        } else if (!readSize(*given, o.width, o.height)) {
            parsed.error = "--size takes WIDTHxHEIGHT in pixels, e.g. 1280x800";
            return parsed;
        }
    }
    if (!script) {
        parsed.error = "no SCRIPT given";
        return parsed;
    }
    o.script = *script;
    return parsed;
}

}  // namespace drive
