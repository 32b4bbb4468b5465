#pragma once
// Reads the saved download tasks at start-up: every file below "director/" in the
// storage directory, one after another, each read in full off the loop thread.
//
// A file that cannot be read still counts as read: loading goes on with the next one,
// and the completion callbacks run once the last file is done, so start-up never
// waits for a broken file. What a save interrupted by a crash left beside a task file
// (the atomic write's "<file>.tmp-<pid>-<n>") is no task: it is removed, not read, so
// the task is not read twice.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/EventDispatcher.h"
#include "platform/fs/AsyncRead.h"

namespace pages::download::director {

class DirectoryLoader : public platform::display::EventDispatcher {
public:
    using Done = std::function<void()>;

    static constexpr std::string_view FOLDER = "director";

    explicit DirectoryLoader(std::filesystem::path storageDirectory);
    ~DirectoryLoader() override;
    DirectoryLoader(const DirectoryLoader&) = delete;
    DirectoryLoader& operator=(const DirectoryLoader&) = delete;

    // Reads the saved tasks and calls done once all are read; at once when there is no
    // file. The tasks are read once per run: a call while reading adds its callback to
    // those waiting, and a call after the reading calls done at once.
    void loadTasks(Done done);
    // True while a task file is being read or waits to be read.
    bool isLoading() const { return loading_; }

    const std::filesystem::path& storageDirectory() const { return storage_; }
    // <storage directory>/director
    std::filesystem::path folder() const;
    // True for the temporary name of a task file being saved ("task-1-2.xml.tmp-4242-0").
    static bool isUnfinishedSave(std::string_view fileName);

protected:
    // One file has been read: its content as UTF-8 text.
    virtual void parseTask(const std::string& text, const std::filesystem::path& file) = 0;
    // The last file has been parsed (before the done callbacks run).
    virtual void allTasksRead() {}

private:
    void readNext();
    void fileRead(platform::Result<std::string> content);
    void finish();

    std::filesystem::path storage_;
    std::vector<std::filesystem::path> files_;
    std::size_t next_ = 0;
    bool started_ = false;
    bool loading_ = false;
    std::vector<Done> waiting_;
    platform::fs::AsyncRead read_;
};

}  // namespace pages::download::director
