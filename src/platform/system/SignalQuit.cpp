#include "platform/system/SignalQuit.h"

#include <sys/signalfd.h>
#include <unistd.h>
#include <csignal>

namespace platform::system {

bool quitLoopOnTerminationSignals(Loop& loop) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // NOTE: blocked before any worker thread starts, so only this descriptor sees them.
    if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0)
        return false;
    int fd = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0)
        return false;
    loop.watchSocket(fd, SocketRead, [&loop, fd](unsigned) {
        signalfd_siginfo info;
        while (::read(fd, &info, sizeof info) == ssize_t(sizeof info)) loop.quit(128 + int(info.ssi_signo));
    });
    return true;
}

}  // namespace platform::system
