/*
 * Runs a chain of single reads: loadTasks lists the files, readNext starts one read, and fileRead
 * advances next_ and starts the following one until the list is used up. Callers wait in waiting_,
 * which finish empties. started_ stays set for good, so the folder is listed only once.
 */
#include "pages/download/director/DirectoryLoader.h"

#include <utility>

#include "platform/fs/Files.h"
#include "platform/system/Trace.h"

namespace pages::download::director {

DirectoryLoader::DirectoryLoader(std::filesystem::path storageDirectory)
    : storage_(std::move(storageDirectory)) {}

DirectoryLoader::~DirectoryLoader() {
    read_.cancel();
}

std::filesystem::path DirectoryLoader::folder() const {
    return storage_ / FOLDER;
}

void DirectoryLoader::loadTasks(Done done) {
    if (done)
        waiting_.push_back(std::move(done));
    // The callback is already queued at this point, so the running chain will call it at its end.
    if (loading_)
        return;
    if (started_) {
        finish();
        return;
    }
    started_ = true;

    const std::filesystem::path root = folder();
    if (platform::fs::isDirectory(root)) {
        auto entries = platform::fs::listRecursive(root, platform::fs::ListKind::FilesOnly);
        if (entries) {
            // Listed paths are relative to the folder, hence the join with root.
            for (const auto& entry : entries.value()) files_.push_back(root / entry.path);
        } else {
            platform::system::trace("download: cannot list " + root.string() + " (" +
                                    entries.error().message + ")");
        }
    }
    if (files_.empty()) {
        finish();
        return;
    }
    loading_ = true;
    readNext();
}

void DirectoryLoader::readNext() {
    read_ = platform::fs::readFileAsync(
        files_[next_], platform::WeakRef<platform::WeakReferenceable>(this),
        [this](platform::Result<std::string> content) { fileRead(std::move(content)); });
}

void DirectoryLoader::fileRead(platform::Result<std::string> content) {
    // The path is copied and next_ advanced before readNext, which uses next_ to pick its file.
    const std::filesystem::path file = files_[next_++];
    const bool last = next_ == files_.size();
    // The next read starts before this file is parsed, so reading and parsing overlap.
    if (last) {
        // Cleared before the last parse, so isLoading() is already false when the callbacks run.
        loading_ = false;
    } else {
        readNext();
    }
    if (content) {
        parseTask(content.value(), file);
    } else {
        platform::system::trace("download: cannot read the task file " + file.string() + " (" +
                                content.error().message + ")");
    }
    if (last)
        finish();
}

void DirectoryLoader::finish() {
    // The callbacks are moved out first because one of them may call loadTasks again, which
    // appends to waiting_ and would otherwise change the vector during the loop.
    std::vector<Done> callbacks = std::move(waiting_);
    waiting_.clear();
    for (const Done& done : callbacks) done();
}

}  // namespace pages::download::director
