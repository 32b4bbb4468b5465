/*
 * Serves HTTP with one epoll loop and a pool of request threads. The loop owns the connections: it
 * accepts them, feeds their bytes to a reader and posts a complete request to the pool. There
 * handle() builds the answer from the API or the static files, the request thread sends a first
 * part, and the rest returns to the loop through a locked list and a wake-up descriptor. bind()
 * opens the listener, serve() runs the loop, and stop() sets a flag and wakes it.
 */
#include "http/HttpServer.h"

#include <csignal>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "http/HttpText.h"
#include "http/Outgoing.h"
#include "http/RequestReader.h"
#include "http/WorkerPool.h"

namespace server::http {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* JSON = "application/json; charset=utf-8";
// The values epoll hands back for the two descriptors that are not connections; connection ids
// start at 2 so that they cannot collide.
constexpr std::uint64_t LISTENER = 0;
constexpr std::uint64_t WAKE = 1;
// Size of the one read buffer that all connections share, which works because only the loop's
// thread reads.
constexpr std::size_t READ_SIZE = 64 * 1024;
// Bytes one connection may send in one turn of the loop before the others get theirs; also what a
// request thread sends of its answer before it leaves the rest to the loop.
constexpr std::int64_t WRITE_TURN = 1024 * 1024;
// How long the listener rests after the process ran out of descriptors or memory for a new
// connection.
constexpr std::chrono::milliseconds ACCEPT_PAUSE{100};

// The numeric address for the request log; empty for a family other than IPv4 and IPv6.
std::string peerOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    }
    return text;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// The event loop: accepts connections, reads their requests under deadlines, hands complete requests
// to the request threads, and writes what of an answer its request thread could not send at once.
class HttpServer::Loop {
public:
    Loop(HttpServer& server, int epoll)
        : server_(server),
          options_(server.options_),
          epoll_(epoll),
          pool_(std::max<std::size_t>(1, options_.threads)),
          buffer_(READ_SIZE) {}

    void run();

private:
    // A request moves from READING to WORKING to WRITING and, with keep-alive, back to READING;
    // without it the connection ends through LINGERING. A refused request goes from READING
    // straight to WRITING, as no request thread is involved.
    enum class Phase { READING, WORKING, WRITING, LINGERING };

    // Touched by the loop's thread alone. A request thread gets copies of the id, the descriptor
    // and the keep-alive choice, so the fields need no lock.
    struct Connection {
        Connection(std::uint64_t id_, int fd_, std::string peer_, RequestReader::Limits limits)
            : id(id_), fd(fd_), peer(std::move(peer_)), reader(limits) {}
        std::uint64_t id;
        int fd;
        std::string peer;
        RequestReader reader;
        // The reader state that progressed() saw last; a deadline is set when the state differs
        // from it, not on each piece of data.
        RequestReader::State seen = RequestReader::State::IDLE;
        Phase phase = Phase::READING;
        // Clock::time_point::max() stands for no deadline, as while a request runs.
        Clock::time_point deadline;
        // The mask now registered with epoll. watch() compares against it, so it must follow each
        // change of the registration.
        std::uint32_t events = EPOLLIN;
        bool broken = false;  // hung up while its request ran
        bool keepAlive = true;
        bool continueSent = false;
        Outgoing out;
        std::size_t lingered = 0;
        // For the request log.
        std::string method;
        std::string path;
        int status = 0;
        std::int64_t bytes = 0;
        Clock::time_point started;
        // True while started belongs to a request not yet logged; otherwise the log gets -1 as the
        // duration.
        bool timed = false;
    };

    // Names its connection by id rather than by pointer, because the loop looks it up again when
    // it takes the answer.
    struct Finished {
        std::uint64_t id;
        Outgoing answer;  // as far as the request thread sent it
    };

    void accept();
    void onEvent(Connection& connection, std::uint32_t events);
    void read(Connection& connection);
    void progressed(Connection& connection);
    void dispatch(Connection& connection);
    void refuse(Connection& connection, int status);
    void answer(Connection& connection, Response response);
    void sending(Connection& connection, Outgoing out);
    void write(Connection& connection);
    void linger(Connection& connection);
    void drain(Connection& connection);
    void close(Connection& connection);
    void finishedRequests();
    void expire();
    void beginStop();
    void sweep();
    void watch(Connection& connection, std::uint32_t events);
    void setDeadline(Connection& connection, Clock::time_point deadline);
    void log(Connection& connection);

    HttpServer& server_;
    const HttpServerOptions& options_;
    int epoll_;
    WorkerPool pool_;
    std::vector<char> buffer_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    // Connections closed in this turn of the loop; sweep() erases them from the map at its end.
    std::vector<std::uint64_t> closed_;
    // Counts up and is not reused, unlike descriptor numbers, so a late event or answer cannot
    // land on a newer connection.
    std::uint64_t nextId_ = 2;
    // No later than the earliest deadline of an open connection. It may be too early, since
    // finished stages do not raise it; expire() then scans once and computes it anew.
    Clock::time_point nextDeadline_ = Clock::time_point::max();
    std::optional<Clock::time_point> acceptPausedUntil_;
    // Set once by beginStop(); a value here also tells the rest of the loop that the server is
    // stopping.
    std::optional<Clock::time_point> stopBy_;

    // Guards finished_, the one member that request threads write.
    std::mutex finishedMutex_;
    std::vector<Finished> finished_;

    friend class HttpServer;
};

HttpServer::HttpServer(const api::ApiDispatcher& api, const StaticFiles& media, const StaticFiles& releases,
                       util::Log& log, HttpServerOptions options)
    : api_(api), media_(media), releases_(releases), requestLog_(log), options_(std::move(options)) {
    // sendfile() has no MSG_NOSIGNAL: a client that hangs up in the middle of a video would end
    // the whole process with SIGPIPE. Writes report EPIPE instead, and the connection is closed.
    ::signal(SIGPIPE, SIG_IGN);
    // Carries wake-ups from stop() and the request threads to the loop. Its counter adds up
    // several writes, so one read clears them all.
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0) {
        throw std::runtime_error(std::string("eventfd: ") + std::strerror(errno));
    }
}

HttpServer::~HttpServer() {
    // Negative when bind() was not called or failed, or when beginStop() has already closed the
    // listener.
    if (listener_ >= 0) {
        ::close(listener_);
    }
    ::close(wake_);
}

// Opens the listener and returns its actual port; throws when no address of the host can be used.
int HttpServer::bind() {
    // Every connection is a descriptor; the usual soft limit of 1024 would cap the server below
    // mostConnections while the hard limit allows more.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
        rlim_t wanted = static_cast<rlim_t>(options_.mostConnections) + 256;
        if (files.rlim_cur < wanted) {
            // With 4000 connections wanted is 4256: a soft limit of 1024 rises to that, or to 4096
            // if that is the hard limit. A failure to raise it is not fatal.
            files.rlim_cur = files.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, files.rlim_max);
            ::setrlimit(RLIMIT_NOFILE, &files);
        }
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    std::string port = std::to_string(options_.port);
    std::string failure = "cannot listen on " + options_.host + ":" + port;
    if (int error = ::getaddrinfo(options_.host.c_str(), port.c_str(), &hints, &found); error != 0) {
        throw std::runtime_error(failure + ": " + ::gai_strerror(error));
    }
    // Takes the first address that can be both bound and listened on; the condition on listener_
    // ends the search.
    for (addrinfo* address = found; address != nullptr && listener_ < 0; address = address->ai_next) {
        int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          address->ai_protocol);
        if (fd < 0) {
            continue;
        }
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, address->ai_addr, address->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            listener_ = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (listener_ < 0) {
        throw std::runtime_error(failure);
    }
    // Asks the socket itself, because with port 0 the system picks the number.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(bound).sin_port);
}

void HttpServer::serve() {
    if (listener_ < 0) {
        bind();
    }
    // A stop() that came before serve() is honoured here, without starting a loop.
    if (stopping_) {
        return;
    }
    int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll < 0) {
        throw std::runtime_error(std::string("epoll: ") + std::strerror(errno));
    }
    {
        // The inner scope destroys the loop, and with it the thread pool, before its epoll
        // descriptor is closed.
        Loop loop(*this, epoll);
        loop.run();
    }
    ::close(epoll);
}

void HttpServer::stop() {
    // The flag comes before the wake-up, so that the woken loop finds it set.
    stopping_ = true;
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(wake_, &one, sizeof one);
}

// Runs on several request threads at once. Paths are matched by prefix, and the size checks make a
// bare "/api/", "/media/" or "/releases/" a 404, as is a method the route does not take.
Response HttpServer::handle(const Request& request) const {
    Response response;
    // HEAD takes the same route as GET; headOnly marks that the body is to be left out.
    bool get = request.method == "GET" || request.method == "HEAD";
    response.headOnly = request.method == "HEAD";
    try {
        if (startsWith(request.path, "/api/") && request.path.size() > 5 &&
            (get || request.method == "POST")) {
            api::ApiDispatcher::Query query(request.query.begin(), request.query.end());
            // Fields of a form body join those of the URL in one query, while the raw body is
            // still passed on beside it.
            if (startsWith(request.header("Content-Type"), "application/x-www-form-urlencoded")) {
                HttpText::parseQuery(request.body, query);
            }
            api::ApiAnswer answer =
                api_.dispatch(request.path.substr(5), request.body, query, request.header("Authorization"),
                              request.header("User-Agent"));
            response.status = answer.status;
            // A kept body goes out from its file when there is one, else from the shared memory;
            // an answer that is not kept is moved into the response.
            if (auto file = answer.kept ? keptBodies_.fileOf(answer.kept) : nullptr) {
                response.setHeader("Content-Type", JSON);
                response.addFile(std::move(file), 0, static_cast<std::int64_t>(answer.kept->size()));
            } else if (answer.kept) {
                response.setShared(std::move(answer.kept), JSON);
            } else {
                response.setText(std::move(answer.body), JSON);
            }
        } else if (get && startsWith(request.path, "/media/") && request.path.size() > 7) {
            media_.serve(request, response, std::string_view(request.path).substr(7));
        } else if (get && startsWith(request.path, "/releases/") && request.path.size() > 10) {
            releases_.serve(request, response, std::string_view(request.path).substr(10));
        } else {
            response.status = 404;
        }
    } catch (const std::exception&) {
        // Starts afresh, since the response may be half filled when the exception arrives; the
        // client does not get the exception's text.
        response = Response();
        response.status = 500;
        response.setText("Internal Server Error", "text/plain");
    }
    return response;
}

void HttpServer::Loop::run() {
    epoll_event listen{};
    listen.events = EPOLLIN;
    listen.data.u64 = LISTENER;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, server_.listener_, &listen);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.u64 = WAKE;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, server_.wake_, &wake);

    std::vector<epoll_event> events(256);
    for (;;) {
        // Begins the stop once. The sweep right after it lets the check below see an empty map
        // when no request was under way.
        if (server_.stopping_ && !stopBy_) {
            beginStop();
            sweep();
        }
        // Ends with the last connection, or when the grace period is over even if some remain.
        if (stopBy_ && (connections_.empty() || Clock::now() >= *stopBy_)) {
            break;
        }
        auto now = Clock::now();
        auto until = nextDeadline_;
        if (acceptPausedUntil_) {
            until = std::min(until, *acceptPausedUntil_);
        }
        if (stopBy_) {
            until = std::min(until, *stopBy_);
        }
        // The milliseconds are cut off, so one is added to avoid waking just before the deadline:
        // 2.7 ms left waits 3 ms. A deadline well past gives 0, and no wait exceeds one second.
        int timeout =
            until == Clock::time_point::max()
                ? 1000
                : static_cast<int>(std::clamp<std::int64_t>(
                      std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1, 0,
                      1000));
        int count = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), timeout);
        // An interrupted wait gives -1, which skips the event loop below and lets the rest of the
        // turn run.
        if (count < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < count; ++i) {
            std::uint64_t id = events[i].data.u64;
            if (id == LISTENER) {
                accept();
            } else if (id == WAKE) {
                // Resets the counter; unread, it would make epoll report the descriptor again at
                // once.
                std::uint64_t value = 0;
                [[maybe_unused]] ssize_t got = ::read(server_.wake_, &value, sizeof value);
            } else if (auto found = connections_.find(id); found != connections_.end()) {
                onEvent(*found->second, events[i].events);
            }
        }
        // Runs in each turn, whatever woke the loop, and takes all answers handed over so far.
        finishedRequests();
        if (acceptPausedUntil_ && Clock::now() >= *acceptPausedUntil_ && !stopBy_) {
            // The pause is over: the listener gets its read events back, and clients that queued
            // meanwhile are accepted in the next turn.
            acceptPausedUntil_.reset();
            epoll_event again{};
            again.events = EPOLLIN;
            again.data.u64 = LISTENER;
            ::epoll_ctl(epoll_, EPOLL_CTL_MOD, server_.listener_, &again);
        }
        if (Clock::now() >= nextDeadline_) {
            expire();
        }
        sweep();
    }
    // Request threads may still be sending to their sockets: they end first.
    pool_.stop();
    // Whatever is left after the grace period is cut off here, finished or not.
    for (auto& [id, connection] : connections_) {
        if (connection->fd >= 0) {
            ::close(connection->fd);
        }
    }
    connections_.clear();
}

void HttpServer::Loop::beginStop() {
    stopBy_ = Clock::now() + options_.stopGrace;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, server_.listener_, nullptr);
    ::close(server_.listener_);
    // Keeps the server's destructor from closing the same number again.
    server_.listener_ = -1;
    // Connections waiting for a request are closed now; requests under way may finish their answer.
    for (auto& [id, connection] : connections_) {
        // READING includes a request that has arrived only in part; it is dropped as well.
        if (connection->phase == Phase::READING || connection->phase == Phase::LINGERING) {
            close(*connection);
        } else {
            connection->keepAlive = false;
        }
    }
}

// Accepts until the queue is empty, which accept4() reports as an error and the plain return below
// handles.
void HttpServer::Loop::accept() {
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        int fd = ::accept4(server_.listener_, reinterpret_cast<sockaddr*>(&address), &length,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Interrupted, or the client left before it was accepted: the next one in the queue
            // may still be there.
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: stop accepting for a moment rather than spin on the listener.
                acceptPausedUntil_ = Clock::now() + ACCEPT_PAUSE;
                epoll_event paused{};
                paused.events = 0;
                paused.data.u64 = LISTENER;
                ::epoll_ctl(epoll_, EPOLL_CTL_MOD, server_.listener_, &paused);
            }
            return;
        }
        // Accepted and closed at once; left in the queue, it would keep the listener readable and
        // the loop spinning.
        if (connections_.size() >= options_.mostConnections) {
            ::close(fd);
            continue;
        }
        // Answers leave at once instead of waiting for the client's delayed acknowledgement.
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::uint64_t id = nextId_++;
        auto connection = std::make_unique<Connection>(
            id, fd, peerOf(address), RequestReader::Limits{options_.largestHead, options_.largestBody});
        epoll_event event{};
        // Must equal the initial value of Connection::events, or watch() would skip a change that
        // is needed.
        event.events = EPOLLIN;
        event.data.u64 = id;
        // The connection is not in the map yet, so closing the descriptor is all the cleanup there
        // is.
        if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) != 0) {
            ::close(fd);
            continue;
        }
        // A new connection has the idle time to begin its first request.
        setDeadline(*connection, Clock::now() + options_.idleTimeout);
        connections_.emplace(id, std::move(connection));
    }
}

void HttpServer::Loop::onEvent(Connection& connection, std::uint32_t events) {
    switch (connection.phase) {
        case Phase::READING:
            read(connection);
            break;
        case Phase::WRITING:
            write(connection);
            break;
        case Phase::LINGERING:
            drain(connection);
            break;
        case Phase::WORKING:
            // Only a hang-up or an error reaches a connection whose request runs; it is closed when
            // the answer is ready (the descriptor stays ours until then).
            if ((events & (EPOLLHUP | EPOLLERR)) != 0) {
                // Hang-ups are reported even with an empty mask, so the descriptor leaves epoll;
                // otherwise it would wake the loop again and again until the answer is ready.
                connection.broken = true;
                ::epoll_ctl(epoll_, EPOLL_CTL_DEL, connection.fd, nullptr);
            }
            break;
    }
}

void HttpServer::Loop::read(Connection& connection) {
    // At most four reads, 256 KiB, so that one upload does not hold up the others; epoll reports
    // what is left in the next turn. The phase check ends the loop once a request is complete or
    // refused.
    for (int turn = 0; turn < 4 && connection.phase == Phase::READING; ++turn) {
        ssize_t got = ::read(connection.fd, buffer_.data(), buffer_.size());
        if (got > 0) {
            connection.reader.feed(std::string_view(buffer_.data(), static_cast<std::size_t>(got)));
            progressed(connection);
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        // The client closed (or the connection failed): nothing is left to answer.
        close(connection);
        return;
    }
}

// Follows the reader's state: each stage of a request has its own deadline.
void HttpServer::Loop::progressed(Connection& connection) {
    auto state = connection.reader.state();
    auto now = Clock::now();
    // The reader's failure value is the HTTP status to send.
    if (state == RequestReader::State::FAILED) {
        refuse(connection, connection.reader.failure());
        return;
    }
    if (state == RequestReader::State::IDLE && connection.seen != state) {
        setDeadline(connection, now + options_.idleTimeout);
    }
    // Set on entering the state and not renewed, so a head that trickles in byte by byte still has
    // to be complete in time.
    if (state == RequestReader::State::HEAD && connection.seen != state) {
        setDeadline(connection, now + options_.headTimeout);
    }
    if (state == RequestReader::State::BODY && connection.seen != state) {
        // Time for the body at the slowest accepted rate: a bound of 1000000 bytes at 50000 bytes
        // a second adds 20000 ms to bodyTimeout. The max() avoids a division by zero.
        auto allowance = std::chrono::milliseconds(static_cast<std::int64_t>(
            connection.reader.bodyBound() * 1000 / std::max<std::size_t>(1, options_.slowestBodyRate)));
        setDeadline(connection, now + options_.bodyTimeout + allowance);
        // Sent once for each request; dispatch() clears the mark for the next one.
        if (connection.reader.expectsContinue() && !connection.continueSent) {
            connection.continueSent = true;
            static constexpr std::string_view CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";
            // Nothing else is being written on the connection now, so the socket takes it whole.
            if (::send(connection.fd, CONTINUE.data(), CONTINUE.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(CONTINUE.size())) {
                close(connection);
                return;
            }
        }
    }
    connection.seen = state;
    if (state == RequestReader::State::COMPLETE) {
        dispatch(connection);
    }
}

// Hands the request to the pool and leaves the socket to that thread until the answer comes back
// through finishedRequests().
void HttpServer::Loop::dispatch(Connection& connection) {
    Request request = connection.reader.take();
    connection.seen = RequestReader::State::IDLE;
    connection.continueSent = false;
    request.peer = connection.peer;
    connection.keepAlive = request.keepAlive && !stopBy_;
    connection.method = request.method;
    connection.path = request.path;
    connection.started = Clock::now();
    connection.timed = true;
    connection.phase = Phase::WORKING;
    // The loop sets no time limit on the request thread's work.
    connection.deadline = Clock::time_point::max();
    // Nothing more is read while the request runs, so further data from the client waits in the
    // socket; hang-ups and errors are still reported.
    watch(connection, 0);
    std::uint64_t id = connection.id;
    int fd = connection.fd;
    bool keepAlive = connection.keepAlive;
    HttpServer& server = server_;
    // The task uses members of this loop, which is why run() stops the pool before the loop goes
    // away.
    pool_.post([this, &server, id, fd, keepAlive, request = std::move(request)] {
        Response response = server.handle(request);
        // The socket is the loop's again only once the answer is handed back, and it sends nothing
        // meanwhile: this thread sends what the socket takes now, sparing the loop that work.
        Outgoing answer(std::move(response), keepAlive && !server.stopping_, server.keepAliveTimeout());
        bool moved = false;
        // The result is not needed here: the loop calls send() on the same answer again and learns
        // there whether it is done, waiting or failed.
        answer.send(fd, WRITE_TURN, moved);
        {
            std::lock_guard lock(finishedMutex_);
            finished_.push_back(Finished{id, std::move(answer)});
        }
        // Written after the answer is in the list, so that the woken loop finds it.
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(server.wake_, &one, sizeof one);
    });
}

void HttpServer::Loop::finishedRequests() {
    std::vector<Finished> finished;
    {
        std::lock_guard lock(finishedMutex_);
        // Takes the whole list in one step, so the lock is not held while answers are sent.
        finished.swap(finished_);
    }
    for (auto& done : finished) {
        auto found = connections_.find(done.id);
        if (found == connections_.end() || found->second->fd < 0) {
            continue;
        }
        Connection& connection = *found->second;
        // The client hung up meanwhile; the request is still logged, with 0 bytes, and nothing
        // more is sent.
        if (connection.broken) {
            connection.status = done.answer.status();
            connection.bytes = 0;
            log(connection);
            close(connection);
            continue;
        }
        sending(connection, std::move(done.answer));
    }
}

// Answers a request that was not read completely. The connection cannot be kept, because the start
// of a next request in the stream is unknown.
void HttpServer::Loop::refuse(Connection& connection, int status) {
    connection.keepAlive = false;
    // Otherwise the log would show the method and path of the previous request on this connection.
    connection.method.clear();
    connection.path.clear();
    connection.timed = false;
    Response response;
    response.status = status;
    answer(connection, std::move(response));
}

void HttpServer::Loop::answer(Connection& connection, Response response) {
    sending(connection, Outgoing(std::move(response), connection.keepAlive, server_.keepAliveTimeout()));
}

// Both finished and refused requests come through here. The first write is tried at once, without
// waiting for epoll to report room in the socket.
void HttpServer::Loop::sending(Connection& connection, Outgoing out) {
    connection.status = out.status();
    connection.bytes = out.bodySize();
    connection.out = std::move(out);
    connection.phase = Phase::WRITING;
    setDeadline(connection, Clock::now() + options_.sendTimeout);
    write(connection);
}

void HttpServer::Loop::write(Connection& connection) {
    bool moved = false;
    Outgoing::Progress progress = connection.out.send(connection.fd, WRITE_TURN, moved);
    // Renewed whenever bytes move, so sendTimeout limits a standstill and not the length of a
    // large download.
    if (moved) {
        setDeadline(connection, Clock::now() + options_.sendTimeout);
    }
    // Part of the answer remains; epoll calls back when the socket has room, after the other
    // connections had their turn.
    if (progress == Outgoing::Progress::WAITING) {
        watch(connection, EPOLLOUT);
        return;
    }
    if (progress == Outgoing::Progress::FAILED) {
        log(connection);
        close(connection);
        return;
    }
    // Lets go of what the finished answer held before the connection waits for its next request.
    connection.out = Outgoing();
    log(connection);
    // While stopping, the connection is closed without lingering.
    if (stopBy_) {
        close(connection);
        return;
    }
    if (!connection.keepAlive) {
        linger(connection);
        return;
    }
    connection.phase = Phase::READING;
    watch(connection, EPOLLIN);
    connection.seen = RequestReader::State::COMPLETE;  // so that progressed() sets the next deadline
    // Bytes already taken from the socket raise no new event, so the reader is driven once with
    // nothing new and its state followed.
    connection.reader.feed({});
    progressed(connection);
}

// Ends only the sending side and reads on for a while. Closing a socket with unread input makes
// TCP reset the connection, which could cost the client the end of its answer.
void HttpServer::Loop::linger(Connection& connection) {
    ::shutdown(connection.fd, SHUT_WR);
    connection.phase = Phase::LINGERING;
    connection.lingered = 0;
    // Set once and not renewed by drain(), so a client that keeps sending is still cut off in
    // time.
    setDeadline(connection, Clock::now() + options_.lingerTimeout);
    watch(connection, EPOLLIN);
    drain(connection);
}

void HttpServer::Loop::drain(Connection& connection) {
    for (;;) {
        ssize_t got = ::read(connection.fd, buffer_.data(), buffer_.size());
        if (got > 0) {
            connection.lingered += static_cast<std::size_t>(got);
            // The second limit beside the deadline: input beyond lingerBytes is not waited for.
            if (connection.lingered >= options_.lingerBytes) {
                close(connection);
                return;
            }
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        // The client closed its side or the connection failed; there is nothing left to wait for.
        close(connection);
        return;
    }
}

// May be called twice on a connection: the descriptor of -1 set below marks it as closed, and a
// second call does nothing.
void HttpServer::Loop::close(Connection& connection) {
    if (connection.fd < 0) {
        return;
    }
    // A broken connection was already taken out of epoll by onEvent().
    if (!connection.broken) {
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, connection.fd, nullptr);
    }
    ::close(connection.fd);
    connection.fd = -1;
    connection.deadline = Clock::time_point::max();
    // Erased after the turn of the loop: events of this turn may still name it.
    closed_.push_back(connection.id);
}

void HttpServer::Loop::expire() {
    auto now = Clock::now();
    // Built anew from the open connections below, which corrects a value that had become too
    // early.
    nextDeadline_ = Clock::time_point::max();
    // The loop may close connections while it walks the map, because close() only queues the id
    // and erases nothing.
    for (auto& [id, entry] : connections_) {
        Connection& connection = *entry;
        if (connection.fd < 0) {
            continue;
        }
        if (connection.deadline <= now) {
            // A request that has begun gets a 408 answer; an idle connection is closed without
            // one.
            if (connection.phase == Phase::READING &&
                connection.reader.state() != RequestReader::State::IDLE) {
                refuse(connection, 408);
            } else if (connection.phase == Phase::WRITING) {
                log(connection);
                close(connection);
            } else if (connection.phase != Phase::WORKING) {
                close(connection);
            }
        }
        // Checked again, since the steps above may have closed the connection or given it a new
        // deadline.
        if (connection.fd >= 0) {
            nextDeadline_ = std::min(nextDeadline_, connection.deadline);
        }
    }
}

// Called when no reference to a connection is in use any more, as erasing destroys the object.
void HttpServer::Loop::sweep() {
    for (std::uint64_t id : closed_) {
        connections_.erase(id);
    }
    closed_.clear();
}

void HttpServer::Loop::watch(Connection& connection, std::uint32_t events) {
    // Spares a system call when the mask is unchanged, and leaves alone a descriptor that is
    // closed or no longer in epoll.
    if (connection.events == events || connection.broken || connection.fd < 0) {
        return;
    }
    epoll_event event{};
    event.events = events;
    event.data.u64 = connection.id;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, connection.fd, &event);
    connection.events = events;
}

// Lowers nextDeadline_ if needed, so that the loop's wait does not outlast the new deadline.
void HttpServer::Loop::setDeadline(Connection& connection, Clock::time_point deadline) {
    connection.deadline = deadline;
    nextDeadline_ = std::min(nextDeadline_, deadline);
}

// The duration runs from dispatch() to this call, sending included. Clearing timed keeps a later
// refusal on the same connection from reusing the old start.
void HttpServer::Loop::log(Connection& connection) {
    std::int64_t micros = -1;
    if (connection.timed) {
        micros =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - connection.started).count();
        connection.timed = false;
    }
    server_.requestLog_.finished(connection.peer, connection.method, connection.path, connection.status,
                                 connection.bytes, micros);
}

}  // namespace server::http
