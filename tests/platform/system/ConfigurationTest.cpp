/*
 * Checks how orbilo.conf files are found, read and merged with environment variables, using
 * temporary folders and made-up environments. environmentOf builds the variable lookup that
 * Configuration::files, load and read take, so the process's own variables do not come in. After
 * load or read, Configuration::value gives what the files say, while settingIn takes the lookup
 * again and lets a variable win over them. Traces replaces the trace sink while it exists and
 * collects the complaints about bad input, so it has to be created before the call whose lines a
 * test counts.
 */
#include "platform/system/Configuration.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Settings.h"
#include "platform/system/Trace.h"
#include "support/TempDir.h"

namespace sys = platform::system;
using sys::Configuration;
using sys::Setting;

namespace {

// An environment of the test's own: the process's stays as it is.
sys::Environment environmentOf(std::map<std::string, std::string> variables) {
    // The lookup owns its map, so it stays valid after the call that made it and can be handed to
    // both load and settingIn.
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        auto found = variables.find(name);
        // A variable set to the empty string counts as unset. The table of overrides relies on
        // this: its rows without an ORBILO_API_URL still put the name in the map, with "" as its
        // value.
        if (found == variables.end() || found->second.empty())
            return std::nullopt;
        return found->second;
    };
}

// Collects the traces of its lifetime.
class Traces {
public:
    Traces() {
        // The sink keeps this object's address, so a Traces must stay where it was created. The
        // sink it displaced is put back by the destructor, which lets one test use several in
        // turn.
        previous_ = sys::setTraceSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~Traces() { sys::setTraceSink(previous_); }
    std::vector<std::string> lines;

private:
    sys::TraceSink previous_;
};

std::vector<std::string> texts(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::string> out;
    for (const auto& path : paths) out.push_back(path.string());
    return out;
}

}  // namespace

TEST(Configuration, FilesAreReadFromTheLastSystemFolderToTheFirstThenTheUsers) {
    EXPECT_EQ(
        texts(Configuration::files(environmentOf({{"HOME", "/home/pupil"}}))),
        (std::vector<std::string>{"/etc/xdg/orbilo/orbilo.conf", "/home/pupil/.config/orbilo/orbilo.conf"}));
    // The first folder of XDG_CONFIG_DIRS counts most, so it is read last of the system ones:
    // /second comes before /first, and the user's file after both. The relative entry and the
    // empty one after the last colon are dropped.
    EXPECT_EQ(
        texts(Configuration::files(environmentOf({{"HOME", "/home/pupil"},
                                                  {"XDG_CONFIG_DIRS", "/first:relative/folder:/second:"},
                                                  {"XDG_CONFIG_HOME", "/config"}}))),
        (std::vector<std::string>{"/second/orbilo/orbilo.conf", "/first/orbilo/orbilo.conf",
                                  "/config/orbilo/orbilo.conf"}));
    // A relative XDG_CONFIG_HOME is no folder at all: the default under HOME stands; without a
    // home there is no user's file.
    EXPECT_EQ(texts(Configuration::files(environmentOf(
                  {{"HOME", "/home/pupil"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CONFIG_DIRS", "/s"}}))),
              (std::vector<std::string>{"/s/orbilo/orbilo.conf", "/home/pupil/.config/orbilo/orbilo.conf"}));
    // With no variables at all, only the default system folder is left.
    EXPECT_EQ(texts(Configuration::files(environmentOf({}))),
              (std::vector<std::string>{"/etc/xdg/orbilo/orbilo.conf"}));
}

TEST(Configuration, LaterFilesOverrideEarlierOnesAndTheEnvironmentOverridesThemAll) {
    struct Case {
        const char* name;
        const char* first;        // api_url in the first folder of XDG_CONFIG_DIRS ("" none)
        const char* second;       // in the second one
        const char* user;         // in XDG_CONFIG_HOME
        const char* environment;  // ORBILO_API_URL
        const char* expected;     // "" nothing
    };
    const Case cases[] = {
        {"nothing anywhere", "", "", "", "", ""},
        {"the machine's file alone", "http://first/", "", "", "", "http://first/"},
        {"the first system folder over the second", "http://first/", "http://second/", "", "",
         "http://first/"},
        {"the second when the first says nothing", "", "http://second/", "", "", "http://second/"},
        {"the user's file over the machine's", "http://first/", "http://second/", "http://user/", "",
         "http://user/"},
        {"the environment over every file", "http://first/", "", "http://user/", "http://env/",
         "http://env/"},
        {"the environment with no file", "", "", "", "http://env/", "http://env/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, or the files of the row before would still be found.
        test::TempDir root;
        auto place = [&](const char* folder, const char* address) {
            // An empty address writes nothing, not even the folder, so the XDG variable then names
            // one that does not exist.
            if (*address)
                root.write(std::string(folder) + "/orbilo/orbilo.conf",
                           "# the school's server\napi_url = " + std::string(address) + "\n");
        };
        place("first", c.first);
        place("second", c.second);
        place("user", c.user);
        auto environment =
            environmentOf({{"XDG_CONFIG_DIRS", (root / "first").string() + ":" + (root / "second").string()},
                           {"XDG_CONFIG_HOME", (root / "user").string()},
                           {"ORBILO_API_URL", c.environment}});
        const Configuration files = Configuration::load(environment);
        const auto value = sys::settingIn(Setting::ApiUrl, environment, files);
        // The empty string stands for no value on both sides. The addresses in the table already
        // end in a slash, as api_url is given one when it lacks it and would then differ from the
        // text written.
        EXPECT_EQ(value.value_or(""), c.expected);
    }
}

// The user's file names windowed and storage_dir but not api_url, so the system file's address
// must survive while its windowed = yes gives way to no, kept as "0".
TEST(Configuration, EachKeyIsOverriddenOnItsOwn) {
    test::TempDir root;
    root.write("system/orbilo/orbilo.conf", "api_url = http://school:8080/api/\nwindowed = yes\n");
    root.write("user/orbilo/orbilo.conf", "windowed = no\nstorage_dir = /srv/orbilo\n");
    auto environment = environmentOf({{"XDG_CONFIG_DIRS", (root / "system").string()},
                                      {"XDG_CONFIG_HOME", (root / "user").string()},
                                      {"ORBILO_STORAGE_DIR", "/tmp/mine"}});
    const Configuration files = Configuration::load(environment);
    EXPECT_EQ(sys::settingIn(Setting::ApiUrl, environment, files), "http://school:8080/api/");
    EXPECT_EQ(sys::settingIn(Setting::Windowed, environment, files), "0");
    // value sees the files alone; settingIn also looks at ORBILO_STORAGE_DIR, hence two answers
    // for one key.
    EXPECT_EQ(files.value(Setting::StorageDir), "/srv/orbilo");
    EXPECT_EQ(sys::settingIn(Setting::StorageDir, environment, files), "/tmp/mine");
}

TEST(Configuration, BadLinesAreTracedAndIgnoredAndTheRestIsRead) {
    test::TempDir root;
    root.write("system/orbilo/orbilo.conf", "api_url = http://school/api/\nwindowed = on\n");
    // A byte order mark, Windows line ends, blanks, comments and every kind of bad line.
    root.write("user/orbilo/orbilo.conf",
               "\xEF\xBB\xBF# written on Windows\r\n"
               "\r\n"
               "   # an indented comment\r\n"
               "colour = blue\r\n"
               "api_url http://nowhere/\r\n"
               "api_url = ftp://files/\r\n"
               "api_url = http://school2/api/   # our server\r\n"
               "windowed = maybe\r\n"
               "storage_dir = relative/folder\r\n"
               "storage_dir =\r\n"
               "\tstorage_dir\t=\t/srv/orbilo data \r\n"
               "api_url = http://last");
    const std::string user = (root / "user/orbilo/orbilo.conf").string();
    auto environment = environmentOf(
        {{"XDG_CONFIG_DIRS", (root / "system").string()}, {"XDG_CONFIG_HOME", (root / "user").string()}});
    Traces traces;
    const Configuration files = Configuration::load(environment);

    // The bad lines leave what came before; the good ones after them count.
    EXPECT_EQ(files.value(Setting::Windowed), "1");
    // Blanks and tabs around key and value are trimmed, as is the carriage return; the space
    // inside the folder name stays.
    EXPECT_EQ(files.value(Setting::StorageDir), "/srv/orbilo data");
    // The last line has no line end and is read all the same. It beats the system file's address,
    // and the closing slash is added.
    EXPECT_EQ(files.value(Setting::ApiUrl), "http://last/");
    EXPECT_EQ(traces.lines,
              (std::vector<std::string>{
                  "config: " + user + ":4: unknown key \"colour\", ignored",
                  "config: " + user + ":5: \"api_url http://nowhere/\" is not key = value, ignored",
                  "config: " + user +
                      ":6: api_url \"ftp://files/\" is not an http:// or https:// "
                      "address, ignored",
                  "config: " + user +
                      ":7: api_url \"http://school2/api/   # our server\" holds a "
                      "blank (a comment goes on a line of its own), ignored",
                  "config: " + user + ":8: windowed \"maybe\" is not yes or no, ignored",
                  "config: " + user +
                      ":9: storage_dir \"relative/folder\" is not an absolute "
                      "folder (or ~/...), ignored",
                  "config: " + user + ":10: storage_dir \"\" is empty, ignored",
              }));
}

TEST(Configuration, ValuesAreKeptInTheFormTheProgramUses) {
    struct Case {
        const char* line;
        Setting setting;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"api_url = HTTPS://School.example/api", Setting::ApiUrl, "HTTPS://School.example/api/"},
        {"api_url = http://", Setting::ApiUrl, std::nullopt},
        {"storage_dir = ~/Orbilo", Setting::StorageDir, "/home/pupil/Orbilo"},
        {"storage_dir = ~pupil/Orbilo", Setting::StorageDir, std::nullopt},
        {"windowed = TRUE", Setting::Windowed, "1"},
        {"windowed = 1", Setting::Windowed, "1"},
        {"windowed = Off", Setting::Windowed, "0"},
        {"windowed = false", Setting::Windowed, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Traces traces;
        Configuration files;
        files.read(c.line, "test", environmentOf({{"HOME", "/home/pupil"}}));
        EXPECT_EQ(files.value(c.setting), c.expected);
        // A refused line leaves exactly one trace, an accepted one none.
        EXPECT_EQ(traces.lines.size(), c.expected ? 0u : 1u);
    }
    // "~/" needs a home to stand for.
    Traces traces;
    Configuration homeless;
    homeless.read("storage_dir = ~/Orbilo", "test", environmentOf({}));
    EXPECT_EQ(homeless.value(Setting::StorageDir), std::nullopt);
    // ASSERT, because the next check reads lines[0].
    ASSERT_EQ(traces.lines.size(), 1u);
    EXPECT_NE(traces.lines[0].find("HOME is not set"), std::string::npos);
}

TEST(Configuration, MissingFoldersSayNothingAndAnUnreadableFileIsTraced) {
    test::TempDir root;
    root.write("plain-file", "not a folder");
    Traces traces;
    // A system folder that is not there, one that is a file, a user folder without orbilo/.
    auto environment = environmentOf(
        {{"XDG_CONFIG_DIRS", (root / "missing").string() + ":" + (root / "plain-file").string()},
         {"XDG_CONFIG_HOME", root.path().string()}});
    const Configuration nothing = Configuration::load(environment);
    EXPECT_TRUE(traces.lines.empty());
    // Walks SETTING_NAMES instead of a list of its own, so a setting added there is checked too.
    for (const auto& name : sys::SETTING_NAMES) EXPECT_EQ(nothing.value(name.setting), std::nullopt);

    // A folder where the file should be cannot be read: said once, and the program goes on.
    std::filesystem::create_directories(root / "orbilo/orbilo.conf");
    // The folder made above stands where the file under XDG_CONFIG_HOME belongs. The same Traces
    // serves again: its list was empty until now, so the single line expected comes from this
    // load.
    const Configuration unreadable = Configuration::load(environment);
    ASSERT_EQ(traces.lines.size(), 1u);
    // rfind from position 0 tests only how the line starts, so whatever follows the path is left
    // open.
    EXPECT_EQ(traces.lines[0].rfind("config: cannot read " + (root / "orbilo/orbilo.conf").string(), 0), 0u)
        << traces.lines[0];
    EXPECT_EQ(unreadable.value(Setting::ApiUrl), std::nullopt);
}
