/*
 * Checks the credential store both against a live Secret Service and where no service answers. The
 * live tests skip themselves when no session bus address is set. For the other case a test
 * prepares a private folder through ChildRun and starts this same binary again with a different
 * bus address, running just the CredentialStoreChild test. The child makes the assertions about
 * status and time, and its exit status carries the verdict back; the parent then checks that no
 * file was written to the child's home.
 */
#include "platform/secrets/CredentialStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace platform::secrets {
namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Set in the child's environment alone. Its presence lets the child test run, and its value labels
// the output.
constexpr const char* CHILD_MODE = "ORBILO_SECRETS_CHILD";

// Process id and clock ticks keep keys apart between runs that share one service, so a leftover
// entry cannot turn up as a result.
std::string uniqueKey(const char* what) {
    return std::string("orbilo-test-") + what + "-" + std::to_string(getpid()) + "-" +
           std::to_string(Clock::now().time_since_epoch().count());
}

// ---- against the real Secret Service (the test command starts one)

TEST(CredentialStore, KeepsReadsBackReplacesAndRemovesASecret) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        GTEST_SKIP() << "no session bus: run the tests through scripts/test";
    }
    CredentialStore store;
    const std::string key = uniqueKey("kept");
    // A blank, characters beyond ASCII and quotes, all of which must come back byte for byte.
    const std::string secret = "pa55 word 密码 \"quoted\"";

    const SecretResult stored = store.put(key, secret);
    ASSERT_EQ(stored.status, SecretStatus::Ok) << stored.message;
    const SecretResult read = store.get(key);
    ASSERT_EQ(read.status, SecretStatus::Ok) << read.message;
    EXPECT_EQ(read.value, secret);

    // A second put under the same key replaces the value.
    ASSERT_TRUE(store.put(key, "second").ok());
    EXPECT_EQ(store.get(key).value, "second");
    EXPECT_EQ(store.get(uniqueKey("other")).status, SecretStatus::NotFound);

    EXPECT_EQ(store.remove(key).status, SecretStatus::Ok);
    EXPECT_EQ(store.get(key).status, SecretStatus::NotFound);
    // Removing what is already gone is reported as NotFound, not as Ok.
    EXPECT_EQ(store.remove(key).status, SecretStatus::NotFound);
}

TEST(CredentialStore, MessagesNeverCarryTheSecret) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        GTEST_SKIP() << "no session bus: run the tests through scripts/test";
    }
    CredentialStore store;
    const std::string key = uniqueKey("quiet");
    const SecretResult stored = store.put(key, "do-not-print-me");
    // Messages end up in test output and logs, so the secret must not appear in them on success
    // either.
    EXPECT_EQ(stored.message.find("do-not-print-me"), std::string::npos);
    const SecretResult read = store.get(key);
    EXPECT_EQ(read.message.find("do-not-print-me"), std::string::npos);
    store.remove(key);
}

// ---- without a service: a child process of this binary with another bus address

// The parts of a child run, cleaned up at the end.
class ChildRun {
public:
    // Needs a running test, since its name becomes part of the folder's name; together with the
    // process id this keeps parallel runs apart. Leftovers under the same name are removed first,
    // so writtenFiles() starts from an empty home.
    ChildRun() {
        root_ =
            stdfs::temp_directory_path() / ("orbilo-secrets-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        stdfs::remove_all(root_);
        stdfs::create_directories(home());
        stdfs::create_directories(root_ / "runtime");
        // The runtime folder has to belong to its owner alone, as the XDG rules demand.
        stdfs::permissions(root_ / "runtime", stdfs::perms::owner_all);
    }
    ~ChildRun() { stdfs::remove_all(root_); }

    stdfs::path home() const { return root_ / "home"; }
    stdfs::path root() const { return root_; }

    // Runs one child test with DBUS_SESSION_BUS_ADDRESS = `bus`; returns its exit status.
    int run(const std::string& test, const std::string& mode, const std::string& bus) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const auto name = entry.substr(0, entry.find('='));
            // Drops whatever could lead the child to the real session, its keyring or the user's
            // own folders. The names set again below must go as well, or the child would hold two
            // values for one name.
            if (name == "DBUS_SESSION_BUS_ADDRESS" || name == "DISPLAY" || name == "HOME" ||
                name.rfind("XDG_", 0) == 0 || name == "GNOME_KEYRING_CONTROL" || name == CHILD_MODE) {
                continue;
            }
            env.push_back(entry);
        }
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
        env.push_back("HOME=" + home().string());
        env.push_back("XDG_DATA_HOME=" + (home() / ".local/share").string());
        env.push_back("XDG_CONFIG_HOME=" + (home() / ".config").string());
        env.push_back("XDG_CACHE_HOME=" + (home() / ".cache").string());
        env.push_back("XDG_RUNTIME_DIR=" + (root_ / "runtime").string());
        // Without this entry the child test would skip itself and exit with 0, which the parent
        // would take for success.
        env.push_back(std::string(CHILD_MODE) + "=" + mode);
        std::vector<char*> envp;
        // These pointers refer into the strings of env, so env must not change from here until the
        // spawn.
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        // The link leads to the running binary itself, whatever name or folder it was started
        // from.
        std::string self = stdfs::read_symlink("/proc/self/exe").string();
        // The name has to match a CredentialStoreChild test exactly; otherwise the child runs
        // nothing.
        std::string filter = "--gtest_filter=CredentialStoreChild." + test;
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t pid = 0;
        // The negative results -1 (not started), -2 (timed out) and -3 (ended by a signal) cannot
        // be mistaken for an exit status, which is 0 to 255.
        if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            return -1;
        // A watchdog: the child must finish well within the test's time.
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        int status = 0;
        // With WNOHANG the call returns 0 as long as the child is still running.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(pid, SIGKILL);
                // The killed child still has to be collected, or it would stay behind as a zombie.
                waitpid(pid, &status, 0);
                return -2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
    }

    // Files anything wrote into the child's home.
    std::vector<std::string> writtenFiles() const {
        std::vector<std::string> out;
        // Folders are passed over, so merely creating an empty one does not count as writing.
        for (const auto& entry : stdfs::recursive_directory_iterator(home())) {
            if (entry.is_regular_file())
                out.push_back(entry.path().string());
        }
        return out;
    }

private:
    stdfs::path root_;
};

TEST(CredentialStore, ReportsUnavailableWithoutABusAndWritesNothing) {
    ChildRun child;
    // Nothing is ever created at this path, so connecting fails at once.
    const std::string bus = "unix:path=" + (child.root() / "no-bus-here").string();
    EXPECT_EQ(child.run("NoServiceAnswers", "dead", bus), 0);
    EXPECT_EQ(child.writtenFiles(), std::vector<std::string>{});
}

TEST(CredentialStore, ABusThatNeverAnswersCostsOnlyTheTimeout) {
    ChildRun child;
    // A socket that accepts connections into its backlog and never speaks.
    const stdfs::path socketPath = child.root() / "silent-bus";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and the last byte is left alone, which keeps the path terminated.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Listening is enough: the kernel completes connections without accept(). The child can
    // connect and send, but gets no reply, so its own timeout has to end the wait.
    ASSERT_EQ(listen(listener, 16), 0);
    EXPECT_EQ(child.run("NoServiceAnswers", "silent", "unix:path=" + socketPath.string()), 0);
    // Closed after the child has ended; closing earlier would turn the silence into a connection
    // error.
    close(listener);
    EXPECT_EQ(child.writtenFiles(), std::vector<std::string>{});
}

// Runs only as the child of the tests above.
TEST(CredentialStoreChild, NoServiceAnswers) {
    const char* mode = std::getenv(CHILD_MODE);
    if (!mode)
        GTEST_SKIP() << "runs as a child process of the CredentialStore tests";
    const auto timeout = std::chrono::milliseconds(400);
    CredentialStore store(timeout);
    // The second round shows that a store which has failed once still answers the same way and
    // just as quickly.
    for (int round = 0; round < 2; ++round) {
        const auto started = Clock::now();
        const SecretResult put = store.put("someone", "secret");
        const SecretResult get = store.get("someone");
        const SecretResult removed = store.remove("someone");
        const auto spent = Clock::now() - started;
        EXPECT_EQ(put.status, SecretStatus::Unavailable) << put.message;
        EXPECT_EQ(get.status, SecretStatus::Unavailable) << get.message;
        EXPECT_EQ(removed.status, SecretStatus::Unavailable) << removed.message;
        EXPECT_TRUE(get.value.empty());
        EXPECT_EQ(put.message.find("secret\""), std::string::npos);
        // Three calls of at most 400 ms each plus one second of slack: 2.2 seconds per round.
        EXPECT_LT(spent, 3 * timeout + std::chrono::seconds(1)) << mode;
    }
    if (::testing::Test::HasFailure())
        std::_Exit(1);
}

}  // namespace
}  // namespace platform::secrets
