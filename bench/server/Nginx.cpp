/*
 * Runs an nginx child process over a fresh temporary folder and gives out its address. The
 * constructor writes the file to serve, then tries ports until start() sees a connection succeed;
 * start() writes the configuration for that port, spawns the process and polls it. pid_ ties the
 * methods together: above 0 it names a child still to be reaped, -1 means none. The destructor
 * ends the process before removing the folder it works in.
 */
#include "Nginx.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

namespace {

namespace fs = std::filesystem;

// A port nobody listens on now; nginx may still lose it to another program before it binds, and is
// then started again on another.
int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // Port 0 in the zeroed address lets the kernel choose a free port, which getsockname reads
    // back. If either call fails, port stays 0 and the constructor gives up that attempt.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

bool accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// As it serves static files at its best: sendfile, kept connections without a request limit, no log
// of requests, one worker per core.
std::string configuration(const fs::path& folder, int port) {
    std::string f = folder.string();
    // The pid file, logs and body folders all lie in this folder, the one handed to nobody when
    // running as root.
    return "worker_processes auto;\n"
           "pid " +
           f +
           "/nginx.pid;\n"
           "error_log " +
           f +
           "/error.log warn;\n"
           "events { worker_connections 4096; }\n"
           "http {\n"
           "  access_log off;\n"
           "  sendfile on; tcp_nopush on; tcp_nodelay on;\n"
           "  keepalive_requests 1000000000; keepalive_timeout 75s;\n"
           "  types { application/json json; }\n"
           "  client_body_temp_path " +
           f + "/body; proxy_temp_path " + f +
           "/proxy;\n"
           "  fastcgi_temp_path " +
           f + "/fastcgi; uwsgi_temp_path " + f + "/uwsgi; scgi_temp_path " + f +
           "/scgi;\n"
           "  server { listen 127.0.0.1:" +
           std::to_string(port) + "; root " + f +
           "/root; }\n"
           "}\n";
}

}  // namespace

Nginx::Nginx(const std::string& fileName, const std::string& bytes) {
    std::string pattern = (fs::temp_directory_path() / "orbilo-nginx-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    folder_ = pattern;
    fs::create_directories(folder_ / "root");
    std::ofstream(folder_ / "root" / fileName, std::ios::binary) << bytes;
    if (::geteuid() == 0) {
        // nginx runs as nobody: its folder must be that user's.
        if (passwd* nobody = ::getpwnam("nobody")) {
            // mkdtemp creates the folder with mode 0700, so nobody could not even enter it under
            // root's ownership.
            for (const fs::path& path : {folder_, folder_ / "root", folder_ / "root" / fileName}) {
                [[maybe_unused]] int changed = ::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid);
            }
        }
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        int port = freePort();
        if (port != 0 && start(port)) {
            port_ = port;
            return;
        }
    }
    // The destructor does not run when a constructor throws, so the folder is removed here.
    fs::remove_all(folder_);
    throw std::runtime_error("nginx did not start (is Debian's nginx installed?)");
}

Nginx::~Nginx() {
    stopProcess();
    // With an error_code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code error;
    fs::remove_all(folder_, error);
}

std::string Nginx::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool Nginx::start(int port) {
    std::ofstream(folder_ / "nginx.conf") << configuration(folder_, port);
    std::vector<std::string> arguments;
    if (::geteuid() == 0) {
        // setpriv changes the user and then executes nginx in the same process, so pid_ is nginx's
        // own.
        arguments = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    }
    // "daemon off;" keeps the master in the foreground; otherwise the spawned process would exit
    // at once and the loop below would take that for a failed start.
    for (const char* argument : {"nginx", "-e", "stderr", "-g", "daemon off;", "-p"}) {
        arguments.emplace_back(argument);
    }
    arguments.push_back(folder_.string());
    arguments.insert(arguments.end(), {"-c", (folder_ / "nginx.conf").string()});
    std::vector<char*> argv;
    // argv points into the strings, so it is filled only after the last insertion, which could
    // move them.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::string log = (folder_ / "stderr.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        pid_ = -1;
        return false;
    }
    // Up to 500 polls, 10 ms apart, give nginx about 5 seconds to listen.
    for (int wait = 0; wait < 500; ++wait) {
        if (accepts(port)) {
            return true;
        }
        int status = 0;
        // WNOHANG returns 0 while the child runs. Getting pid_ back means it has been reaped, so
        // the number must be forgotten before the system reuses it.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;  // it ended: most likely the port was taken meanwhile
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child still runs after the time-out and must go before another attempt overwrites pid_.
    stopProcess();
    return false;
}

// Waits until the master has exited after SIGTERM; a repeated call does nothing, as pid_ is then
// -1.
void Nginx::stopProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

}  // namespace bench
