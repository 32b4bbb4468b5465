#pragma once
// A picture server on 127.0.0.1 for the picture tests: serves small PNGs of a
// requested size, logs every request (path as received, headers) in arrival
// order, and can hold answers until the test lets them go.

#include <httplib.h>
#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace controls_test {

// A solid RGBA picture as PNG bytes.
inline std::string makePng(int width, int height, std::uint32_t rgba);

struct PictureRequest {
    std::string target;  // path and query exactly as sent
    httplib::Headers headers;
};

class PictureServer {
public:
    PictureServer();
    ~PictureServer();
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    // "http://127.0.0.1:port" + path
    std::string url(const std::string& path) const;

    // Paths of the form /png/WxH[...] answer a PNG of that size; /broken answers
    // text; /missing answers 404. Everything else: 404.
    std::vector<PictureRequest> requests() const;
    std::size_t requestCount() const;

    // While held, answers wait until release().
    void hold();
    void release();

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool holding_ = false;
    bool stopping_ = false;
    std::vector<PictureRequest> requests_;
};

namespace detail {

inline void putU32(std::string& out, std::uint32_t v) {
    out.push_back(char(v >> 24));
    out.push_back(char(v >> 16));
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

inline void chunk(std::string& out, const char* type, const std::string& data) {
    putU32(out, std::uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putU32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

}  // namespace detail

inline std::string makePng(int width, int height, std::uint32_t rgba) {
    std::string raw;
    raw.reserve(std::size_t(height) * (1 + width * 4));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            raw.push_back(char(rgba >> 24));
            raw.push_back(char(rgba >> 16));
            raw.push_back(char(rgba >> 8));
            raw.push_back(char(rgba));
        }
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    packed.resize(size);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    detail::putU32(header, std::uint32_t(width));
    detail::putU32(header, std::uint32_t(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bit RGBA, no interlace
    detail::chunk(png, "IHDR", header);
    detail::chunk(png, "IDAT", packed);
    detail::chunk(png, "IEND", "");
    return png;
}

inline PictureServer::PictureServer() {
    server_.set_logger([](const httplib::Request&, const httplib::Response&) {});
    // One request per connection, so that stopping never waits for an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::unique_lock lock(mutex_);
            requests_.push_back({request.target, request.headers});
            released_.wait(lock, [this] { return !holding_ || stopping_; });
        }
        int width = 0, height = 0;
        if (std::sscanf(request.path.c_str(), "/png/%dx%d", &width, &height) == 2 && width > 0 &&
            height > 0) {
            response.set_content(makePng(width, height, 0xF57E20FF), "image/png");
        } else if (request.path == "/broken") {
            response.set_content("this is not a picture", "image/png");
        } else {
            response.status = 404;
        }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

inline PictureServer::~PictureServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
}

inline std::string PictureServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

inline std::vector<PictureRequest> PictureServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

inline std::size_t PictureServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

inline void PictureServer::hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

inline void PictureServer::release() {
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
    }
    released_.notify_all();
}

}  // namespace controls_test
