#include "cli/ShutdownSignal.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace server::cli {

ShutdownSignal::ShutdownSignal() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGTERM);
    sigaddset(&signals_, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
}

ShutdownSignal::~ShutdownSignal() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

int ShutdownSignal::wait() {
    // Woken now and then to see whether the server ended for another reason.
    timespec pause{0, 200'000'000};
    while (!released_) {
        int signal = sigtimedwait(&signals_, nullptr, &pause);
        if (signal > 0) {
            return signal;
        }
    }
    return 0;
}

}  // namespace server::cli
