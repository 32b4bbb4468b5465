// Whole-process start-up: from starting the program to its first frame with the
// application root on screen, with the whole catalogue of templates in uis/.
//
//   FirstFrame ..... process start (spawn) -> the first frame after app.App was
//                    created has been drawn: orbilo-drive runs the application
//                    headless (1600x900, software renderer) with the script
//                    "wait-event elm6 / frames 1 / dump" and the first dump line
//                    is the mark. Goal: under 300 ms.
//                    Counters: exit_ms, the same runs to the end of the process
//                    (teardown included); worst_ms, the slowest first frame.
//
// The application folder is the repository's (application.xml, assets/, uis/),
// copied to a temporary folder, where every template of the catalogue that uis/
// does not hold yet is filled in with a 40-element stand-in, so the load always
// covers the whole catalogue.
//
//   bench/startup/run [BUILD_DIR]        (builds orbilo-drive and this program)
//   bench_startup [--source=REPO] [--benchmark_repetitions=N]

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// Measures start-up from outside, by launching a separate program once per iteration and watching
// its standard output. The first call of setup() prepares a temporary application folder and keeps
// it in a static Setup, which FirstFrame reads and main deletes at the end. For each iteration
// FirstFrame calls runOnce, which spawns the program, notes when the marker text arrives in the
// pipe, then drains the output until the process ends. main has to put --source into the
// environment before anything calls setup(), since the result of that first call is kept for the
// whole run.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Every template the application ships (the catalogue of the template language).
constexpr std::array<std::string_view, 87> CATALOGUE = {"app.App",
                                                        "app.prompt.Loading",
                                                        "common.courseTable.Card",
                                                        "common.courseTable.Circle",
                                                        "common.courseTable.Counter",
                                                        "common.courseTable.Page",
                                                        "common.courseTable.Search",
                                                        "common.courseTable.Table",
                                                        "common.dropTable.DropTable",
                                                        "common.dropTable.Option",
                                                        "common.dropTable.Table",
                                                        "common.exercising.CorrectlyFlag",
                                                        "common.exercising.DefaultSelection",
                                                        "common.exercising.Explanation",
                                                        "common.exercising.Key",
                                                        "common.exercising.PointerE",
                                                        "common.exercising.PointerK",
                                                        "common.exercising.SingleSelection",
                                                        "common.exercising.WrongFlag",
                                                        "common.loading.Loading",
                                                        "common.popup.NormalPopup",
                                                        "common.popup.StrikingPopup",
                                                        "download.Card",
                                                        "download.Copy",
                                                        "download.Page",
                                                        "download.Table",
                                                        "error.Page",
                                                        "library.Bag",
                                                        "library.Download",
                                                        "library.Head",
                                                        "library.Page",
                                                        "login.history.Add",
                                                        "login.history.Delete",
                                                        "login.history.Table",
                                                        "login.history.User",
                                                        "login.Page",
                                                        "login.QuicklyPage",
                                                        "notepad.Card",
                                                        "notepad.Clock",
                                                        "notepad.Close",
                                                        "notepad.Date",
                                                        "notepad.Next",
                                                        "notepad.Page",
                                                        "notepad.Question",
                                                        "notepad.Revising",
                                                        "notepad.Table",
                                                        "notepad.Time",
                                                        "parlour.Page",
                                                        "signup.Page",
                                                        "theater.challenge.Challenge",
                                                        "theater.challenge.Close",
                                                        "theater.challenge.Exit",
                                                        "theater.challenge.Next",
                                                        "theater.challenge.NoContent",
                                                        "theater.challenge.Question",
                                                        "theater.chapter.Chapter",
                                                        "theater.chapter.Copy",
                                                        "theater.chapter.Exercise",
                                                        "theater.chapter.Information",
                                                        "theater.chapter.Lock",
                                                        "theater.chapter.Making",
                                                        "theater.chapter.Playable",
                                                        "theater.chapter.Playing",
                                                        "theater.chapter.Plus",
                                                        "theater.chapter.Section",
                                                        "theater.chapter.SimpleTopic",
                                                        "theater.chapter.Table",
                                                        "theater.chapter.Topic",
                                                        "theater.example.Continue",
                                                        "theater.example.Example",
                                                        "theater.example.TimeCounter",
                                                        "theater.movie.Loading",
                                                        "theater.movie.Player",
                                                        "theater.Page",
                                                        "theater.Path",
                                                        "theater.play.Board",
                                                        "theater.play.Duration",
                                                        "theater.play.ExaPoint",
                                                        "theater.play.Finger",
                                                        "theater.play.Jump",
                                                        "theater.play.Play",
                                                        "theater.play.Pointer",
                                                        "theater.sound.Board",
                                                        "theater.sound.Finger",
                                                        "theater.sound.Pointer",
                                                        "update.AndroidPage",
                                                        "update.Page"};

// One command per line; setup() writes this text to the file that runOnce hands to the program.
// The order matters: runOnce takes its time from the dump's output, so a dump placed before the
// wait or the frame would stop the clock too early.
constexpr const char* SCRIPT = "wait-event elm6 10000\nframes 1\ndump\n";

// Builds a template whose root carries the full dotted name, as the catalogue spells it. Each of
// the 13 rounds adds an Element holding a Picture and a Label, so the total is 1 + 13 * 3 = 40
// elements. The name goes into the XML unescaped, which suits the catalogue's letters and dots.
std::string standIn(std::string_view name) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Element name=\"" + std::string(name) +
                      "\" x=\"0\" y=\"0\" width=\"100%\" height=\"100%\">\n";
    for (int i = 0; i < 13; ++i) {
        const std::string n = std::to_string(i);
        // Rows are 50 high at a pitch of 60, leaving gaps of 10: row 0 starts at y 0 and row 12 at
        // 720, ending at 770, inside the 900 high window. An x of 50%-200 with a width of 400
        // centres the row.
        xml += "  <Element name=\"part" + n + "\" x=\"50%-200\" y=\"" + std::to_string(60 * i) +
               "\" width=\"400\" height=\"50\" clipping=\"true\">\n"
               "    <Picture name=\"icon" +
               n +
               "\" x=\"0\" y=\"0\" width=\"\" height=\"\" content=\"material.logo.Logo\"/>\n"
               "    <Label name=\"label" +
               n +
               "\" x=\"60\" y=\"25\" width=\"\" height=\"\" font=\"Microsoft YaHei Light\""
               " size=\"20\" color=\"0xcccccc\" valign=\"middle\" text=\"第" +
               n +
               "课 认识11～20\"/>\n"
               "  </Element>\n";
    }
    return xml + "</Element>\n";
}

// Maps a dotted name to its file: "theater.play.Board" becomes uis/theater/play/Board.xml. Dots
// are replaced before ".xml" is appended, so the extension keeps its own.
fs::path templateFile(const fs::path& uis, std::string_view name) {
    std::string path(name);
    for (char& c : path)
        if (c == '.')
            c = '/';
    return uis / (path + ".xml");
}

// What setup() hands to the runs. A non-empty error means that the preparation stopped early and
// the paths must not be used for a run. A non-empty folder means that this process created that
// directory, which is what main relies on when it deletes it.
struct Setup {
    fs::path drive;
    fs::path folder;
    fs::path script;
    int standIns = 0;
    std::string error;
};

// Takes the folder from the running binary itself, so the result doesn't depend on the current
// directory or on how argv[0] was typed. The error_code overload yields an empty path instead of
// throwing when the link can't be read.
fs::path executableFolder() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

Setup& setup() {
    // The lambda runs once, on the first call; later calls, main's included, get the same object.
    // Expected failures are returned as text in error, so that FirstFrame can report them through
    // the benchmark library.
    static Setup s = [] {
        Setup made;
        made.drive = executableFolder() / "orbilo-drive";
        if (!fs::exists(made.drive)) {
            made.error = "orbilo-drive is not built next to this program";
            return made;
        }
        fs::path source;
        if (const char* given = std::getenv("ORBILO_SOURCE_DIR"))
            source = given;
        else
            source = executableFolder().parent_path().parent_path();
        // Checking for the root template catches a wrong folder before anything temporary has been
        // created.
        if (!fs::exists(source / "uis/app/App.xml")) {
            made.error = "no repository at " + source.string() + " (set ORBILO_SOURCE_DIR or --source)";
            return made;
        }
        // mkdtemp replaces the six X's in place, so it needs a writable string, and afterwards
        // pattern holds the real path. The unique name keeps simultaneous runs apart.
        std::string pattern = (fs::temp_directory_path() / "orbilo-startup-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            made.error = "no temporary folder";
            return made;
        }
        made.folder = pattern;
        fs::copy_file(source / "application.xml", made.folder / "application.xml");
        // The templates are copied because the loop below adds files among them, and the
        // repository must not receive those. The assets are only linked, which saves copying them;
        // remove_all later deletes the link itself and doesn't follow it.
        fs::copy(source / "uis", made.folder / "uis", fs::copy_options::recursive);
        if (fs::exists(source / "assets"))
            fs::create_directory_symlink(source / "assets", made.folder / "assets");
        for (std::string_view name : CATALOGUE) {
            const fs::path file = templateFile(made.folder / "uis", name);
            if (fs::exists(file))
                continue;
            fs::create_directories(file.parent_path());
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, well before a child process reads it.
            std::ofstream(file) << standIn(name);
            ++made.standIns;
        }
        made.script = made.folder / "startup.drive";
        std::ofstream(made.script) << SCRIPT;
        // runOnce passes this folder as --storage, so the program is pointed at storage inside the
        // temporary folder. It is created once and shared by all the runs, not emptied between
        // them.
        fs::create_directories(made.folder / "storage");
        return made;
    }();
    return s;
}

// The times count from just before the spawn. A value of -1 means that the moment was never
// reached, and runOnce also uses it to tell whether the marker is still awaited.
struct Timing {
    double firstFrameMs = -1;
    double exitMs = -1;
    bool ok = false;
};

// Starts the program once and follows it to its end. A failure leaves ok false and does not throw;
// FirstFrame decides what to do about it.
Timing runOnce(const Setup& s) {
    Timing t;
    int out[2];
    // With O_CLOEXEC neither original pipe end survives the exec in the child. The copy that dup2
    // makes on standard output doesn't inherit the flag, so it is the child's one link to the
    // pipe, and the parent sees end of file once that closes.
    if (pipe2(out, O_CLOEXEC) != 0)
        return t;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Error output is discarded, so the marker search sees standard output alone and log text
    // can't fill the terminal.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Named strings, because argv stores bare pointers into them: they have to stay alive and
    // unchanged until posix_spawn has returned.
    const std::string drive = s.drive.string(), app = s.folder.string(),
                      storage = (s.folder / "storage").string(), script = s.script.string();
    // posix_spawn wants char* elements and a closing null pointer, hence the casts and the
    // nullptr. Each element is one argument, so the spaces in the --os value need no quoting.
    std::vector<char*> argv = {
        const_cast<char*>(drive.c_str()), const_cast<char*>("--app"),         const_cast<char*>(app.c_str()),
        const_cast<char*>("--storage"),   const_cast<char*>(storage.c_str()), const_cast<char*>("--os"),
        const_cast<char*>("Plan9 4 386"), const_cast<char*>(script.c_str()),  nullptr};
    // Read after the pipe and the arguments are ready, so that their preparation isn't counted but
    // the spawn itself is.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, drive.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading. While it stayed open, read would never
    // report end of file and the loop would end only through the poll time-out.
    close(out[1]);
    // posix_spawn returns an error number and leaves no child behind on failure, so only the read
    // end remains to be closed and there is nothing to wait for.
    if (spawned != 0) {
        close(out[0]);
        return t;
    }
    std::string seen;
    char buffer[4096];
    while (true) {
        pollfd p{out[0], POLLIN, 0};
        // The 20 s limit applies to each wait for output, not to the whole run. A time-out or a
        // poll error ends the loop; if the marker hasn't come by then, the run counts as failed.
        if (poll(&p, 1, 20000) <= 0)
            break;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, std::size_t(n));
        // The search covers everything received so far, since one read may end in the middle of
        // the marker: " app.A" and then "pp " match only when joined. The test for a negative
        // value keeps the first arrival. Reading goes on afterwards, so the child can't block on a
        // full pipe and its exit can be timed.
        if (t.firstFrameMs < 0 && seen.find(" app.App ") != std::string::npos) {
            t.firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(out[0]);
    int status = 0;
    // Reaps the child, so no zombie is left, and holds back the exit time until the process has
    // really ended, teardown included.
    waitpid(pid, &status, 0);
    t.exitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A run counts only if the marker was seen and the process ended by itself with status 0. A
    // crash during teardown therefore spoils the run even though its first frame was timed.
    t.ok = t.firstFrameMs >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return t;
}

void FirstFrame(benchmark::State& state) {
    // Called before the timing loop. With manual time the copying wouldn't be counted anyway, but
    // the loop needs the finished folder.
    const Setup& s = setup();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    double exitMs = 0;
    double worstMs = 0;
    for (auto _ : state) {
        const Timing t = runOnce(s);
        if (!t.ok) {
            state.SkipWithError("orbilo-drive did not show the application root");
            return;
        }
        // The library expects seconds: a first frame after 250 ms is passed as 0.25.
        state.SetIterationTime(t.firstFrameMs / 1000.0);
        exitMs += t.exitMs;
        worstMs = std::max(worstMs, t.firstFrameMs);
    }
    // kAvgIterations divides the sum by the number of iterations: 20 runs adding up to 8000 ms
    // show as 400. The worst time is stored as a plain value, because dividing a maximum would
    // make it meaningless.
    state.counters["exit_ms"] = benchmark::Counter(exitMs, benchmark::Counter::kAvgIterations);
    state.counters["worst_ms"] = worstMs;
    state.counters["templates"] = double(CATALOGUE.size());
    state.counters["stand_ins"] = s.standIns;
}

// UseManualTime makes the value from SetIterationTime the reported result. The count is fixed at
// 20, so the library doesn't pick its own, and each repetition starts 20 processes.
BENCHMARK(FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // rfind with position 0 matches only at the start of the argument, and the 9 skips the
        // length of "--source=". The final 1 lets the command line override a value already in the
        // environment.
        if (a.rfind("--source=", 0) == 0)
            setenv("ORBILO_SOURCE_DIR", argv[i] + 9, 1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The folder is empty if setup() failed before creating it, and then there is nothing to
    // delete. The error_code keeps a failed removal from throwing at the end of the program.
    if (!setup().folder.empty()) {
        std::error_code ec;
        fs::remove_all(setup().folder, ec);
    }
    return 0;
}
