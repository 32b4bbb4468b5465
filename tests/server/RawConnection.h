#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace server::testing {

// A TCP connection to 127.0.0.1 that sends and reads exactly what a test says: half requests, slow
// headers, bodies that never end.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // False when the server no longer takes bytes (closed or reset).
    bool send(std::string_view bytes);
    // What arrives until the text is seen, the server closes, or time runs out.
    std::string readUntil(std::string_view wanted, std::chrono::milliseconds limit);
    // Whether the server closed the connection (EOF or reset) within the time; what it sent before
    // is appended to received().
    bool closedWithin(std::chrono::milliseconds limit);
    // What arrives until count bytes are held, the server closes, or time runs out.
    const std::string& readCount(std::size_t count, std::chrono::milliseconds limit);
    const std::string& received() const { return received_; }
    void consume(std::size_t count) { received_.erase(0, count); }

private:
    // One wait for bytes; false when the server closed or time ran out.
    bool receive(std::chrono::steady_clock::time_point until);

    int fd_ = -1;
    bool closed_ = false;
    std::string received_;
};

// A whole response read from a connection: its status (0 when none came) and body.
struct RawAnswer {
    int status = 0;
    std::string head;
    std::string body;
};
RawAnswer readAnswer(RawConnection& connection, std::chrono::milliseconds limit);

}  // namespace server::testing
