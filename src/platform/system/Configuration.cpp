/*
 * Turns orbilo.conf text into one optional value per setting. Configuration::load asks files() for
 * the paths from lowest to highest precedence and passes each through readFile() to read(), which
 * splits the text into lines and has acceptedValue() check and normalise every value. Accepted
 * values overwrite slots in values_, so precedence rests entirely on the order of reading. The
 * environment is passed in as a function, which supplies the folders as well as HOME for "~/"
 * values.
 */
#include "platform/system/Configuration.h"

#include <cerrno>

#include "platform/fs/Files.h"
#include "platform/system/Trace.h"

namespace platform::system {

namespace {

// The carriage return is here so that files with CRLF line ends read the same; '\n' is not needed
// because read() splits on it first.
constexpr std::string_view BLANKS = " \t\r\v\f";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

std::string_view withoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

std::string asciiLowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// Keys match exactly, case included. The pointer refers into the constant SETTING_NAMES table, so
// it stays valid.
const SettingName* settingOfKey(std::string_view key) {
    for (const SettingName& name : SETTING_NAMES)
        if (name.key == key)
            return &name;
    return nullptr;
}

// What a value of `which` is kept as, or nothing with the reason in `why`.
std::optional<std::string> acceptedValue(Setting which, std::string_view value,
                                         const Environment& environment, std::string& why) {
    switch (which) {
        case Setting::ApiUrl: {
            // The lowered copy serves only to recognise the scheme; the value is kept in its own
            // case, since paths can depend on it.
            const std::string address = asciiLowered(value);
            std::size_t scheme = 0;
            for (std::string_view known : {"http://", "https://"})
                if (address.rfind(known, 0) == 0)
                    scheme = known.size();
            if (scheme == 0 || value.size() == scheme) {
                why = "is not an http:// or https:// address";
                return std::nullopt;
            }
            for (char c : value) {
                // Without the cast, bytes of UTF-8 characters would be negative where char is
                // signed and would count as blanks.
                if (static_cast<unsigned char>(c) <= ' ') {
                    why = "holds a blank (a comment goes on a line of its own)";
                    return std::nullopt;
                }
            }
            // Method paths are appended to the address as they stand: "…/api" means the folder.
            std::string kept(value);
            if (kept.back() != '/')
                kept += '/';
            return kept;
        }
        case Setting::StorageDir: {
            if (value.rfind("~/", 0) == 0) {
                const auto home = environment("HOME");
                // front() relies on the Environment rule that a value is never empty. A relative
                // HOME is refused as well.
                if (!home || home->front() != '/') {
                    why = "starts with ~/ but HOME is not set";
                    return std::nullopt;
                }
                // Only the '~' is dropped: "~/data" with HOME "/home/u" gives "/home/u/data".
                return *home + std::string(value.substr(1));
            }
            if (value.front() != '/') {
                why = "is not an absolute folder (or ~/...)";
                return std::nullopt;
            }
            return std::string(value);
        }
        case Setting::Windowed: {
            const std::string flag = asciiLowered(value);
            if (flag == "yes" || flag == "true" || flag == "on" || flag == "1")
                return std::string("1");
            if (flag == "no" || flag == "false" || flag == "off" || flag == "0")
                return std::string("0");
            why = "is not yes or no";
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void traceLine(const std::string& origin, int line, const std::string& what) {
    trace("config: " + origin + ":" + std::to_string(line) + ": " + what + ", ignored");
}

}  // namespace

std::vector<std::filesystem::path> Configuration::files(const Environment& environment) {
    std::vector<std::filesystem::path> folders;
    const std::string system = environment("XDG_CONFIG_DIRS").value_or(std::string(SYSTEM_FOLDERS));
    std::size_t start = 0;
    // With "/a:/b" (size 5) start goes 0, 3, 6 and the loop ends with /b before /a. A trailing ':'
    // yields one more, empty piece, which is not absolute and so is passed over.
    while (start <= system.size()) {
        std::size_t end = system.find(':', start);
        if (end == std::string::npos)
            end = system.size();
        const std::filesystem::path folder = system.substr(start, end - start);
        if (folder.is_absolute())
            folders.insert(folders.begin(), folder);  // the first folder is read last: it wins
        start = end + 1;
    }
    if (auto home = environment("XDG_CONFIG_HOME"); home && std::filesystem::path(*home).is_absolute())
        folders.emplace_back(*home);
    else if (auto user = environment("HOME"); user && std::filesystem::path(*user).is_absolute())
        folders.push_back(std::filesystem::path(*user) / ".config");
    for (auto& folder : folders) folder /= FILE_NAME;
    return folders;
}

Configuration Configuration::load(const Environment& environment) {
    Configuration configuration;
    for (const auto& file : files(environment)) configuration.readFile(file, environment);
    return configuration;
}

void Configuration::readFile(const std::filesystem::path& file, const Environment& environment) {
    auto text = fs::readFile(file);
    if (!text) {
        const int code = text.error().code;
        if (code != ENOENT && code != ENOTDIR)
            trace("config: " + text.error().message + ", ignored");
        return;
    }
    read(text.value(), file.string(), environment);
}

void Configuration::read(std::string_view text, const std::string& origin, const Environment& environment) {
    // The mark is not among BLANKS, so left in place it would become part of the first key.
    if (text.substr(0, UTF8_BOM.size()) == UTF8_BOM)
        text.remove_prefix(UTF8_BOM.size());
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = withoutBlanks(text.substr(0, end));
        // A last line without a newline consumes all that remains, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        // The first '=' splits the line, so a value may contain more of them.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            traceLine(origin, number, "\"" + std::string(line) + "\" is not key = value");
            continue;
        }
        const std::string_view key = withoutBlanks(line.substr(0, equals));
        const std::string_view value = withoutBlanks(line.substr(equals + 1));
        const SettingName* name = settingOfKey(key);
        if (!name) {
            traceLine(origin, number, "unknown key \"" + std::string(key) + "\"");
            continue;
        }
        // This reason stands for an empty value, which never reaches acceptedValue(): its front()
        // and back() calls need at least one character.
        std::string why = "is empty";
        std::optional<std::string> accepted;
        if (!value.empty())
            accepted = acceptedValue(name->setting, value, environment, why);
        if (!accepted) {
            traceLine(origin, number, std::string(key) + " \"" + std::string(value) + "\" " + why);
            continue;
        }
        // Reached only with an accepted value, so a bad line can't clear what an earlier one gave.
        values_[std::size_t(name->setting)] = std::move(accepted);
    }
}

std::optional<std::string> Configuration::value(Setting which) const {
    return values_[std::size_t(which)];
}

}  // namespace platform::system
