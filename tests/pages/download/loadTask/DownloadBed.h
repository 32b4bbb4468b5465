#pragma once
// What the download tests share: a video server on 127.0.0.1, a storage folder, a file
// loader and a director of that folder, and view elements that record what their task
// tells them.
//
//   download_test::DownloadBed bed;
//   bed.serve("/v/a.mp4", 1000);                 // 1000 bytes
//   bed.gate("/v/slow.mp4", 1000);               // half, the rest after bed.openGate()
//   bed.start();
//   auto task = bed.director.createTask(1, 2, "C$T", "");
//   task->addVideo(bed.url("/v/a.mp4"), 0);
//   View view; task->attachTarget(&view);       // view.told: {"0 00.0", ...}

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "orvex/data/cache/TempFolder.h"
#include "orvex/ui/elements/element/Element.h"
#include "pages/download/director/Director.h"
#include "pages/download/loadTask/FileLoader.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TestHttpServer.h"

namespace download_test {

// Bytes of an MP4 file that differ from one video to the next (test::mp4Bytes).
std::string videoBytes(const std::string& path, std::size_t size);

class View : public orvex::ui::elements::element::Element {
public:
    View();
    // "status ratio" of every "dlod1" heard.
    std::vector<std::string> told;
    std::string last() const { return told.empty() ? std::string() : told.back(); }
};

class DownloadBed {
public:
    DownloadBed();
    ~DownloadBed();

    void serve(const std::string& path, std::size_t size);
    // Sends its headers at once and its body only once the gate is open.
    void gate(const std::string& path, std::size_t size);
    // Answers 404 the first `times` times, then the bytes.
    void failFirst(const std::string& path, std::size_t size, int times);
    // Streams the bytes chunked, without a length, in `parts` equal parts: the first at
    // once, each further one after one more nextPart() (all of them after openGate()).
    void chunked(const std::string& path, std::size_t size, int parts);
    void nextPart();
    void openGate();
    // Starts the server: after the routes.
    void start() { http.start(); }

    std::string url(const std::string& path) const { return http.url(path); }
    // Request paths in the order they arrived.
    std::vector<std::string> requests();

    // Runs the loop until done() holds (false after 10 s of real time).
    bool runUntil(const std::function<bool()>& done);
    // A few turns of real time, for anything late to arrive.
    void settle(int ms = 50);
    // Reads the saved tasks of the storage folder into the director; whether it completed.
    bool readTasks(pages::download::director::Director& into);

    std::filesystem::path videos() const { return storage() / "videos"; }
    std::filesystem::path storage() const { return root.path() / "storage"; }
    // Every file below the storage folder, relative, sorted.
    std::set<std::string> storedFiles() const;
    std::string read(const std::filesystem::path& file) const;

private:
    // Read by the server's handlers on its threads: declared before the server, so they outlive it.
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int partsAllowed_ = 1;
    std::vector<std::string> requests_;
    std::map<std::string, int> failures_;

public:
    tests::TempFolder root;
    nettest::TestHttpServer http;
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::net::HttpClient client{loop};
    pages::download::loadTask::FileLoader loader;
    pages::download::director::Director director;

private:
    void note(const std::string& path);
};

}  // namespace download_test
