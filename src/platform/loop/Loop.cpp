#include "platform/loop/Loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/loop/LoopBackend.h"
#include "platform/system/Trace.h"

namespace platform {

namespace {

using Micros = std::int64_t;

// Captured during static initialisation: "since process start" for the real clock.
const std::chrono::steady_clock::time_point PROCESS_START = std::chrono::steady_clock::now();

// Frame k of the 60 Hz grid starts at k * 1e6 / 60 microseconds.
constexpr Micros frameTime(std::int64_t k) {
    return k * 1000000 / 60;
}
// The last grid index whose time is <= t.
std::int64_t frameIndexAtOrBefore(Micros t) {
    std::int64_t k = t * 60 / 1000000;
    while (frameTime(k + 1) <= t) ++k;
    while (k > 0 && frameTime(k) > t) --k;
    return k;
}
// The first grid index whose time is >= t.
std::int64_t frameIndexAtOrAfter(Micros t) {
    std::int64_t k = t * 60 / 1000000;
    while (frameTime(k) < t) ++k;
    return k;
}

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}
// Live loops, in construction order (guarded by registryMutex()).
std::vector<Loop*>& liveLoops() {
    static std::vector<Loop*> loops;
    return loops;
}
std::atomic<std::uint64_t> nextLoopId{1};

void reportException(const char* where) {
    try {
        throw;
    } catch (const std::exception& e) {
        system::trace(std::string("loop: exception in ") + where + ": " + e.what());
    } catch (...) {
        system::trace(std::string("loop: unknown exception in ") + where);
    }
}

}  // namespace

// NOTE: only post(), postTo() and exists() may be called off the loop thread; debug builds
// stop at any other call from elsewhere.
#define ORBILO_ASSERT_LOOP_THREAD() \
    assert(std::this_thread::get_id() == impl_->thread && "platform::Loop used off its own thread")

struct Loop::Impl {
    ClockKind clock;
    std::uint64_t id;
    std::thread::id thread = std::this_thread::get_id();
    Micros origin = 0;      // real clock: loop start on the process clock
    Micros virtualNow = 0;  // virtual clock

    // Posted tasks (any thread).
    std::mutex taskMutex;
    std::vector<Task> tasks;
    bool wakePending = false;
    int wakeFd = -1;
    std::atomic<LoopBackend*> backend{nullptr};

    struct Timer {
        Millis period;
        TimerRepeat repeat;
        std::function<void()> callback;
        Micros due;
        std::uint64_t order;  // start order: ties at equal due times
    };
    std::map<std::uint64_t, Timer> timers;
    std::set<std::tuple<Micros, std::uint64_t, std::uint64_t>> timerQueue;  // (due, order, id)
    std::uint64_t nextTimerId = 1;
    std::uint64_t nextTimerOrder = 1;

    struct Socket {
        int fd;
        unsigned events;
        SocketCallback callback;
    };
    std::map<std::uint64_t, Socket> sockets;
    std::uint64_t nextSocketId = 1;

    struct FrameEntry {
        std::uint64_t id;
        FrameStage stage;
        FrameCallback callback;
    };
    std::vector<FrameEntry> frameCallbacks;
    std::uint64_t nextFrameCallbackId = 1;
    bool frameRequested = false;
    int frameHolds = 0;
    std::optional<Micros> frameScheduled;  // grid time of the next frame while frames are wanted
    std::int64_t lastFrameIndex = -1;
    std::uint64_t frames = 0;
    bool inFrame = false;

    bool quitting = false;
    int exitCode = 0;

    Micros nowMicros() const {
        if (clock == ClockKind::Virtual)
            return virtualNow;
        auto elapsed = std::chrono::steady_clock::now() - PROCESS_START;
        return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    }

    bool wantsFrame() const { return frameRequested || frameHolds > 0; }

    // The first grid time at or after `now` in a slot no frame ran in yet.
    Micros nextGridTime(Micros now) const {
        std::int64_t k = std::max(lastFrameIndex + 1, frameIndexAtOrAfter(now - origin));
        return origin + frameTime(k);
    }

    // When the next frame runs; `never` while no frame is wanted. A frame wanted
    // between grid times waits for the next one, so frames keep a fixed period.
    Micros frameDue(Micros now) {
        if (!wantsFrame()) {
            frameScheduled.reset();
            return std::numeric_limits<Micros>::max();
        }
        if (!frameScheduled)
            frameScheduled = nextGridTime(now);
        return *frameScheduled;
    }

    bool hasTasks() {
        std::lock_guard lock(taskMutex);
        return !tasks.empty();
    }

    // NOTE: called with taskMutex held, so setBackend() cannot remove a backend in use.
    void wakeLocked() {
        if (LoopBackend* b = backend.load()) {
            b->wake();
            return;
        }
        std::uint64_t one = 1;
        ssize_t n = ::write(wakeFd, &one, sizeof one);
        (void)n;
    }

    void wake() {
        std::lock_guard lock(taskMutex);
        wakeLocked();
    }

    void post(Task task) {
        std::lock_guard lock(taskMutex);
        tasks.push_back(std::move(task));
        if (!wakePending) {
            wakePending = true;
            wakeLocked();
        }
    }

    void setBackend(LoopBackend* b) {
        std::lock_guard lock(taskMutex);
        backend.store(b);
        // A wake sent to the previous waiting strategy is lost: send it again.
        if (!tasks.empty())
            wakeLocked();
    }

    // NOTE: the queue is swapped out first, so tasks posted by these tasks wait for the next turn.
    bool runTasks() {
        std::vector<Task> batch;
        {
            std::lock_guard lock(taskMutex);
            batch.swap(tasks);
            wakePending = false;
        }
        for (Task& task : batch) {
            try {
                task();
            } catch (...) {
                reportException("posted task");
            }
        }
        return !batch.empty();
    }

    // Fires the timers due at or before `now` (those that fell due before this call).
    void runDueTimers(Micros now) {
        std::vector<std::uint64_t> due;
        for (auto it = timerQueue.begin(); it != timerQueue.end() && std::get<0>(*it) <= now; ++it)
            due.push_back(std::get<2>(*it));
        for (std::uint64_t id : due) {
            auto it = timers.find(id);
            if (it == timers.end() || it->second.due > now)
                continue;
            Timer& timer = it->second;
            timerQueue.erase({timer.due, timer.order, id});
            bool repeat = timer.repeat == TimerRepeat::Repeat;
            Micros previousDue = timer.due;
            // Keep the callback alive while it runs: it may stop (erase) its own timer.
            auto callback = repeat ? timer.callback : std::move(timer.callback);
            if (!repeat)
                timers.erase(it);
            try {
                callback();
            } catch (...) {
                reportException("timer");
            }
            if (!repeat)
                continue;
            auto again = timers.find(id);
            if (again == timers.end())
                continue;  // stopped from its own callback
            Micros period = std::max<Millis>(again->second.period, 1) * 1000;
            Micros next = previousDue + period;
            // A late real-clock timer does not fire in a burst to catch up.
            if (next <= nowMicros() && clock == ClockKind::Real)
                next = nowMicros() + period;
            again->second.due = next;
            timerQueue.insert({next, again->second.order, id});
        }
    }

    std::vector<WatchedSocket> watchedSockets() const {
        std::vector<WatchedSocket> list;
        list.reserve(sockets.size());
        for (auto& [id, s] : sockets) list.push_back({s.fd, s.events});
        return list;
    }

    // Waits up to timeoutMs (-1 forever) and runs the callbacks of ready sockets.
    void waitAndHandleSockets(Millis timeoutMs) {
        std::vector<pollfd> fds;
        std::vector<std::uint64_t> ids;
        auto fill = [&] {
            fds.clear();
            ids.clear();
            for (auto& [sid, s] : sockets) {
                short ev = 0;
                if (s.events & SocketRead)
                    ev |= POLLIN;
                if (s.events & SocketWrite)
                    ev |= POLLOUT;
                fds.push_back({s.fd, ev, 0});
                ids.push_back(sid);
            }
        };
        LoopBackend* b = backend.load();
        if (b && clock == ClockKind::Real) {
            b->wait(timeoutMs, watchedSockets());
            fill();
            if (!fds.empty())
                ::poll(fds.data(), fds.size(), 0);
        } else {
            fill();
            fds.push_back({wakeFd, POLLIN, 0});
            int timeout = timeoutMs < 0 ? -1 : int(std::min<Millis>(timeoutMs, 1 << 30));
            int n = ::poll(fds.data(), fds.size(), timeout);
            if (n < 0 && errno != EINTR)
                system::trace(std::string("loop: poll failed: ") + std::strerror(errno));
            if (fds.back().revents & POLLIN) {
                std::uint64_t value;
                ssize_t r = ::read(wakeFd, &value, sizeof value);
                (void)r;
            }
            fds.pop_back();
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            auto it = sockets.find(ids[i]);
            if (it == sockets.end())
                continue;  // unwatched by an earlier callback
            unsigned events = 0;
            if (fds[i].revents & POLLIN)
                events |= SocketRead;
            if (fds[i].revents & POLLOUT)
                events |= SocketWrite;
            if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL))
                events |= SocketError;
            auto callback = it->second.callback;
            try {
                callback(events);
            } catch (...) {
                reportException("socket callback");
            }
        }
    }

    // NOTE: a late frame takes the slot of `at`; the slots it missed are skipped, not replayed.
    void runFrame(Micros at) {
        lastFrameIndex = std::max(lastFrameIndex + 1, frameIndexAtOrBefore(at - origin));
        frameRequested = false;
        frameScheduled.reset();
        ++frames;
        inFrame = true;
        // NOTE: a snapshot, so callbacks added during this frame first run on the next.
        std::vector<std::uint64_t> ids;
        for (FrameStage stage : {FrameStage::Update, FrameStage::Render}) {
            ids.clear();
            for (auto& entry : frameCallbacks)
                if (entry.stage == stage)
                    ids.push_back(entry.id);
            for (std::uint64_t id : ids) {
                auto it = std::find_if(frameCallbacks.begin(), frameCallbacks.end(),
                                       [id](const FrameEntry& e) { return e.id == id; });
                if (it == frameCallbacks.end())
                    continue;  // removed by an earlier callback
                auto callback = it->callback;
                try {
                    callback();
                } catch (...) {
                    reportException("frame callback");
                }
            }
        }
        inFrame = false;
    }

    // Virtual clock: moves to `target`, handling everything due on the way in
    // time order (timers before a frame due at the same moment).
    void advanceTo(Micros target) {
        constexpr Micros never = std::numeric_limits<Micros>::max();
        for (;;) {
            runTasks();
            waitAndHandleSockets(0);
            runTasks();
            Micros timerDue = timerQueue.empty() ? never : std::get<0>(*timerQueue.begin());
            Micros nextFrame = frameDue(virtualNow);
            Micros next = std::min(timerDue, nextFrame);
            if (next > target) {
                virtualNow = std::max(virtualNow, target);
                break;
            }
            virtualNow = std::max(virtualNow, next);
            if (timerDue <= virtualNow)
                runDueTimers(virtualNow);
            else
                runFrame(virtualNow);
        }
        runTasks();
    }
};

Loop::Loop(ClockKind clock) : impl_(std::make_unique<Impl>()) {
    impl_->clock = clock;
    impl_->id = nextLoopId++;
    impl_->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (clock == ClockKind::Real)
        impl_->origin = impl_->nowMicros();
    std::lock_guard lock(registryMutex());
    liveLoops().push_back(this);
}

Loop::~Loop() {
    {
        std::lock_guard lock(registryMutex());
        auto& loops = liveLoops();
        loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
    }
    if (impl_->wakeFd >= 0)
        ::close(impl_->wakeFd);
}

Loop* Loop::current() {
    std::lock_guard lock(registryMutex());
    auto& loops = liveLoops();
    return loops.empty() ? nullptr : loops.back();
}

Millis Loop::now() const {
    return impl_->nowMicros() / 1000;
}

std::int64_t Loop::wallClockMs() const {
    auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
    return impl_->clock == ClockKind::Virtual ? wall + impl_->virtualNow / 1000 : wall;
}

std::string Loop::localDateTimeText() const {
    std::time_t seconds = std::time_t(wallClockMs() / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void Loop::post(Task task) {
    impl_->post(std::move(task));
}

bool Loop::postTo(std::uint64_t loopId, Task task) {
    std::lock_guard lock(registryMutex());
    for (Loop* loop : liveLoops()) {
        if (loop->impl_->id == loopId) {
            loop->impl_->post(std::move(task));
            return true;
        }
    }
    return false;
}

bool Loop::exists(std::uint64_t loopId) {
    std::lock_guard lock(registryMutex());
    for (Loop* loop : liveLoops())
        if (loop->impl_->id == loopId)
            return true;
    return false;
}

TimerId Loop::startTimer(Millis periodMs, TimerRepeat repeat, std::function<void()> callback) {
    ORBILO_ASSERT_LOOP_THREAD();
    Impl& d = *impl_;
    std::uint64_t id = d.nextTimerId++;
    Micros due = d.nowMicros() + std::max<Millis>(periodMs, 0) * 1000;
    std::uint64_t order = d.nextTimerOrder++;
    d.timers.emplace(id, Impl::Timer{periodMs, repeat, std::move(callback), due, order});
    d.timerQueue.insert({due, order, id});
    return TimerId{id};
}

void Loop::stopTimer(TimerId id) {
    ORBILO_ASSERT_LOOP_THREAD();
    Impl& d = *impl_;
    auto it = d.timers.find(id.value);
    if (it == d.timers.end())
        return;
    d.timerQueue.erase({it->second.due, it->second.order, id.value});
    d.timers.erase(it);
}

bool Loop::isTimerActive(TimerId id) const {
    ORBILO_ASSERT_LOOP_THREAD();
    return impl_->timers.count(id.value) != 0;
}

SocketWatchId Loop::watchSocket(int fd, unsigned socketEvents, SocketCallback callback) {
    ORBILO_ASSERT_LOOP_THREAD();
    std::uint64_t id = impl_->nextSocketId++;
    impl_->sockets.emplace(id, Impl::Socket{fd, socketEvents, std::move(callback)});
    return SocketWatchId{id};
}

void Loop::changeSocketWatch(SocketWatchId id, unsigned socketEvents) {
    ORBILO_ASSERT_LOOP_THREAD();
    auto it = impl_->sockets.find(id.value);
    if (it != impl_->sockets.end())
        it->second.events = socketEvents;
}

void Loop::unwatchSocket(SocketWatchId id) {
    ORBILO_ASSERT_LOOP_THREAD();
    impl_->sockets.erase(id.value);
}

std::uint64_t Loop::addFrameCallback(FrameCallback callback, FrameStage stage) {
    ORBILO_ASSERT_LOOP_THREAD();
    std::uint64_t id = impl_->nextFrameCallbackId++;
    impl_->frameCallbacks.push_back({id, stage, std::move(callback)});
    return id;
}

void Loop::removeFrameCallback(std::uint64_t id) {
    ORBILO_ASSERT_LOOP_THREAD();
    auto& list = impl_->frameCallbacks;
    list.erase(
        std::remove_if(list.begin(), list.end(), [id](const Impl::FrameEntry& e) { return e.id == id; }),
        list.end());
}

void Loop::requestFrame() {
    ORBILO_ASSERT_LOOP_THREAD();
    impl_->frameRequested = true;
}
void Loop::holdFrames() {
    ORBILO_ASSERT_LOOP_THREAD();
    ++impl_->frameHolds;
}
void Loop::releaseFrames() {
    ORBILO_ASSERT_LOOP_THREAD();
    if (impl_->frameHolds > 0)
        --impl_->frameHolds;
}
std::uint64_t Loop::frameCount() const {
    return impl_->frames;
}

int Loop::run() {
    ORBILO_ASSERT_LOOP_THREAD();
    while (!impl_->quitting) runOnce(-1);
    return impl_->exitCode;
}

void Loop::quit(int exitCode) {
    impl_->quitting = true;
    impl_->exitCode = exitCode;
    // Wake a wait in progress (quit may come from a posted task of another loop turn).
    impl_->wake();
}

bool Loop::quitting() const {
    return impl_->quitting;
}
int Loop::exitCode() const {
    return impl_->exitCode;
}

void Loop::runOnce(Millis maxWaitMs) {
    ORBILO_ASSERT_LOOP_THREAD();
    Impl& d = *impl_;
    Micros now = d.nowMicros();
    Millis timeout = maxWaitMs;
    auto limit = [&](Micros due) {
        Millis ms = due <= now ? 0 : Millis((due - now + 999) / 1000);
        timeout = timeout < 0 ? ms : std::min(timeout, ms);
    };
    if (d.hasTasks() || d.quitting)
        timeout = 0;
    // NOTE: waiting never makes virtual timers due; only sockets and posts end a virtual wait.
    if (d.clock == ClockKind::Real && !d.timerQueue.empty())
        limit(std::get<0>(*d.timerQueue.begin()));
    if (d.clock == ClockKind::Real && d.wantsFrame())
        limit(d.frameDue(now));
    d.waitAndHandleSockets(timeout);
    d.runTasks();
    now = d.nowMicros();
    d.runDueTimers(now);
    if (d.clock == ClockKind::Real) {
        now = d.nowMicros();
        if (d.frameDue(now) <= now)
            d.runFrame(now);
    }
}

bool Loop::runUntil(const std::function<bool()>& done, Millis realTimeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realTimeoutMs);
    while (!done()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return done();
        runOnce(std::min<Millis>(left.count(), 50));
    }
    return true;
}

void Loop::advance(Millis ms) {
    ORBILO_ASSERT_LOOP_THREAD();
    if (impl_->clock != ClockKind::Virtual) {
        system::trace("loop: advance() needs the virtual clock");
        return;
    }
    impl_->advanceTo(impl_->virtualNow + std::max<Millis>(ms, 0) * 1000);
}

void Loop::runFrames(int n) {
    ORBILO_ASSERT_LOOP_THREAD();
    Impl& d = *impl_;
    if (d.clock != ClockKind::Virtual) {
        system::trace("loop: runFrames() needs the virtual clock");
        return;
    }
    for (int i = 0; i < n; ++i) {
        std::int64_t k = std::max(d.lastFrameIndex + 1, frameIndexAtOrBefore(d.virtualNow) + 1);
        Micros at = frameTime(k);
        d.advanceTo(at - 1);  // what falls due before the frame
        d.virtualNow = at;
        d.runDueTimers(at);
        d.runFrame(at);
        d.runTasks();
    }
}

void Loop::drain() {
    ORBILO_ASSERT_LOOP_THREAD();
    // Bounded: a task that re-posts itself forever must not hang the caller.
    for (int round = 0; round < 1000; ++round) {
        impl_->waitAndHandleSockets(0);
        bool ran = impl_->runTasks();
        impl_->runDueTimers(impl_->nowMicros());
        if (!ran && !impl_->hasTasks())
            break;
    }
}

void Loop::setBackend(LoopBackend* backend) {
    impl_->setBackend(backend);
}
LoopBackend* Loop::backend() const {
    return impl_->backend.load();
}
ClockKind Loop::clockKind() const {
    return impl_->clock;
}
std::uint64_t Loop::id() const {
    return impl_->id;
}
bool Loop::onLoopThread() const {
    return std::this_thread::get_id() == impl_->thread;
}
bool Loop::inFrame() const {
    return impl_->inFrame;
}
bool Loop::frameWanted() const {
    return impl_->wantsFrame();
}

}  // namespace platform
