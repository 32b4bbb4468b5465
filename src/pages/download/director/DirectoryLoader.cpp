/*
 * Lists the files below the task folder once, then works through them as a queue. readNext starts
 * an asynchronous read, and fileRead moves next_ on, starts the following read and hands the text
 * to the subclass's parseTask. The flags started_ and loading_ decide whether a later loadTasks
 * call waits for the queue or is answered at once through finish.
 */
#include "pages/download/director/DirectoryLoader.h"

#include <algorithm>
#include <utility>

#include "platform/fs/Files.h"
#include "platform/system/Trace.h"

namespace pages::download::director {

DirectoryLoader::DirectoryLoader(std::filesystem::path storageDirectory)
    : storage_(std::move(storageDirectory)) {}

DirectoryLoader::~DirectoryLoader() {
    // The pending read's callback captures this object, so it is cancelled before the members it
    // uses are gone.
    read_.cancel();
}

std::filesystem::path DirectoryLoader::folder() const {
    return storage_ / FOLDER;
}

bool DirectoryLoader::isUnfinishedSave(std::string_view fileName) {
    // platform::fs::writeFileAtomic writes "<target>.tmp-<process id>-<counter>" and renames it.
    constexpr std::string_view MARK = ".tmp-";
    // The last mark counts: "task-1-2.xml.tmp-4242-0" leaves the suffix "4242-0", cut at its dash
    // into "4242" and "0".
    const auto mark = fileName.rfind(MARK);
    if (mark == std::string_view::npos || mark == 0)
        return false;
    const std::string_view suffix = fileName.substr(mark + MARK.size());
    const auto dash = suffix.find('-');
    // Both numbers must be present: the digit test below would accept an empty text, as in
    // "4242-".
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == suffix.size())
        return false;
    auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(suffix.substr(0, dash)) && digits(suffix.substr(dash + 1));
}

void DirectoryLoader::loadTasks(Done done) {
    if (done)
        waiting_.push_back(std::move(done));
    if (loading_)
        return;
    if (started_) {
        finish();
        return;
    }
    // Set before listing, so a missing or unlistable folder also counts as read and is not tried
    // again.
    started_ = true;

    const std::filesystem::path root = folder();
    if (platform::fs::isDirectory(root)) {
        auto entries = platform::fs::listRecursive(root, platform::fs::ListKind::FilesOnly);
        if (entries) {
            for (const auto& entry : entries.value()) {
                const std::filesystem::path file = root / entry.path;
                if (!isUnfinishedSave(file.filename().string())) {
                    files_.push_back(file);
                } else if (auto removed = platform::fs::removeFile(file); !removed) {
                    platform::system::trace("download: cannot remove " + file.string() + " (" +
                                            removed.error().message + ")");
                }
            }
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
    // next_ must move on before readNext uses it as the index; with three files, the third call
    // makes it 3 and last true.
    const std::filesystem::path file = files_[next_++];
    const bool last = next_ == files_.size();
    // The next read starts before this file is parsed, so reading and parsing overlap.
    if (last) {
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
    if (last) {
        allTasksRead();
        finish();
    }
}

void DirectoryLoader::finish() {
    // Taken out of the member first, because a callback may call loadTasks again and change
    // waiting_ during this loop.
    std::vector<Done> callbacks = std::move(waiting_);
    waiting_.clear();
    for (const Done& done : callbacks) done();
}

}  // namespace pages::download::director
