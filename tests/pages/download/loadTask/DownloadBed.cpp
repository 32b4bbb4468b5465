/*
 * Test bed for downloads: a local HTTP server whose answers can be held back, cut into parts or
 * made to fail, next to a loader and a director sharing one storage folder. Handlers run on the
 * server's threads while the test drives the loop on its own, so the request log, the failure
 * counts and the gate state are shared under one mutex, and a condition variable wakes answers
 * that wait. Paths are registered first, then the server is started and the loop run until the
 * expected state is reached.
 */
#include "pages/download/loadTask/DownloadBed.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "events/LoadEventType.h"
#include "orvex/events/OVEvent.h"
#include "support/Mp4Bytes.h"

namespace download_test {

std::string videoBytes(const std::string& path, std::size_t size) {
    return test::mp4Bytes(path, size);
}

View::View() {
    addEventListener(std::string(events::LoadEventType::UPDATE_STATUS),
                     [this](platform::display::Event& event) {
                         auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event);
                         // A failed assertion only leaves this listener; the test goes on, but is
                         // marked as failed.
                         ASSERT_NE(ov, nullptr);
                         EXPECT_FALSE(ov->bubbles());
                         told.push_back(ov->dataA.toText() + " " + ov->dataB.toText());
                     });
}

DownloadBed::DownloadBed() : loader(root.path() / "storage"), director(root.path() / "storage", &loader) {
    std::filesystem::create_directories(storage());
}

// Called from server threads, hence the lock. It takes the mutex itself, so a handler must not
// hold it when calling.
void DownloadBed::note(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(path);
}

DownloadBed::~DownloadBed() {
    // Releases answers still waiting at the gate, which could otherwise hold up the server for as
    // long as 20 seconds.
    openGate();
}

void DownloadBed::serve(const std::string& path, std::size_t size) {
    const std::string bytes = videoBytes(path, size);
    http.server().Get(path, [this, bytes](const httplib::Request& request, httplib::Response& reply) {
        note(request.path);
        reply.set_content(bytes, "video/mp4");
    });
}

// For 20000 bytes, the call at offset 0 writes 10000 and the call at offset 10000 waits for the
// gate before it writes the rest. After 20 seconds without a gate the rest is sent anyway.
void DownloadBed::gate(const std::string& path, std::size_t size) {
    const std::string bytes = videoBytes(path, size);
    http.server().Get(path, [this, bytes](const httplib::Request& request, httplib::Response& reply) {
        note(request.path);
        reply.set_content_provider(
            bytes.size(), "video/mp4",
            [this, bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                std::unique_lock<std::mutex> lock(mutex_);
                // Half at once, the rest once the gate opens.
                if (offset >= bytes.size() / 2)
                    opened_.wait_for(lock, std::chrono::seconds(20),
                                     [this] { return open_ || http.stopping(); });
                // Writing can block on the client, so the lock is given up first; other handlers
                // and the test need it meanwhile.
                lock.unlock();
                const std::size_t end = offset < bytes.size() / 2 ? bytes.size() / 2 : offset + length;
                sink.write(bytes.data() + offset, std::min(end, bytes.size()) - offset);
                return true;
            });
    });
}

void DownloadBed::failFirst(const std::string& path, std::size_t size, int times) {
    const std::string bytes = videoBytes(path, size);
    failures_[path] = times;
    http.server().Get(path, [this, path, bytes](const httplib::Request& request, httplib::Response& reply) {
        note(request.path);
        std::lock_guard<std::mutex> lock(mutex_);
        // With times = 2 the first two requests get 404 and the third the video. The count then
        // drops below zero, which still means success.
        if (failures_[path]-- > 0) {
            reply.status = 404;
            reply.set_content("not here", "text/plain");
            return;
        }
        reply.set_content(bytes, "video/mp4");
    });
}

void DownloadBed::chunked(const std::string& path, std::size_t size, int parts) {
    const std::string bytes = videoBytes(path, size);
    http.server().Get(path, [this, bytes, parts](const httplib::Request& request, httplib::Response& reply) {
        note(request.path);
        // Counts the parts of this one answer. It is shared because the provider outlives the
        // handler and is called once per part.
        auto sent = std::make_shared<int>(0);
        reply.set_chunked_content_provider(
            "video/mp4", [this, bytes, parts, sent](std::size_t, httplib::DataSink& sink) {
                if (*sent == parts) {
                    sink.done();
                    return true;
                }
                std::unique_lock<std::mutex> lock(mutex_);
                // Part n may go once n parts are allowed. The allowance belongs to the whole bed,
                // so answers running side by side, or a repeated request, draw on the same count.
                opened_.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return partsAllowed_ > *sent || open_ || http.stopping(); });
                lock.unlock();
                const std::size_t part = bytes.size() / std::size_t(parts);
                const std::size_t from = part * std::size_t(*sent);
                // The last part takes the remainder: 1000 bytes in 3 parts go out as 333, 333 and
                // 334.
                const std::size_t to = ++*sent == parts ? bytes.size() : from + part;
                return sink.write(bytes.data() + from, to - from);
            });
    });
}

void DownloadBed::nextPart() {
    {
        // The change is made under the lock so that a handler between checking its condition and
        // falling asleep cannot miss the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        ++partsAllowed_;
    }
    opened_.notify_all();
}

void DownloadBed::openGate() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Nothing here closes the gate again: later gated and chunked answers no longer wait
        // either.
        open_ = true;
    }
    opened_.notify_all();
}

std::vector<std::string> DownloadBed::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool DownloadBed::runUntil(const std::function<bool()>& done) {
    return loop.runUntil(done, 10000);
}

void DownloadBed::settle(int ms) {
    // The condition is never true, so the loop runs for the full time; this lets a test see that
    // nothing more happens.
    loop.runUntil([] { return false; }, ms);
}

bool DownloadBed::readTasks(pages::download::director::Director& into) {
    bool done = false;
    into.loadTasks([&] { done = true; });
    return runUntil([&] { return done; });
}

std::set<std::string> DownloadBed::storedFiles() const {
    std::set<std::string> files;
    if (!std::filesystem::exists(storage()))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(storage()))
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), storage()).generic_string());
    return files;
}

// A missing file gives an empty string, the same as an empty file; use exists() to tell them
// apart.
std::string DownloadBed::read(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace download_test
