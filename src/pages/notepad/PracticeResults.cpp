/*
 * Queues practice results for each pupil, in memory and in a journal file, and sends them one at a
 * time, oldest first. add() journals an entry and calls sendPending(), which sends the front of
 * the current pupil's queue if nothing is under way. answered() takes the entry out and calls
 * sendPending() again, so one trigger drains the queue until a request fails. Journals are keyed
 * by file path and loaded on first use, so the queue in memory and its file have to change
 * together.
 */
#include "pages/notepad/PracticeResults.h"

#include <algorithm>
#include <utility>

#include "app/record/FileWriter.h"
#include "app/record/JournalFile.h"
#include "app/record/StudyRecord.h"
#include "orvex/data/provider/JSON/JSONService.h"
#include "orvex/net/Server.h"
#include "pages/login/data/LogTable.h"
#include "pages/login/data/UserData.h"
#include "platform/fs/Files.h"
#include "platform/system/Trace.h"

namespace pages::notepad {

using Json = nlohmann::ordered_json;

namespace {

int currentPupil() {
    auto* users = login::data::LogTable::instance();
    auto user = users ? users->getCurrentUser() : nullptr;
    return user ? user->ID : 0;
}

// A missing key gives an empty string, and a value that is not a string gives its JSON text: the
// number 7 reads as "7".
std::string textOf(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

// One pupil's pending results and their file.
struct PracticeResults::Journal {
    // Replays the file from the top to rebuild the queue: add A, add B, done A leaves only B. An
    // add without a result object and lines with another op are passed over.
    explicit Journal(std::filesystem::path path)
        : file(std::move(path), app::record::FileWriter::standard()) {
        for (const Json& line : file.read().entries) {
            const std::string op = textOf(line, "op");
            if (op == "add" && line.contains("result") && line["result"].is_object())
                results.push_back(line["result"]);
            else if (op == "done")
                remove(textOf(line, "UploadId"));
        }
    }
    void remove(const std::string& uploadId) {
        std::erase_if(results, [&](const Json& result) { return textOf(result, "UploadId") == uploadId; });
    }

    app::record::JournalFile file;
    std::vector<Json> results;
};

// Allocated once and never deleted, so the destructor does not run for this instance at exit.
PracticeResults& PracticeResults::instance() {
    static auto* results = new PracticeResults();
    return *results;
}

PracticeResults::PracticeResults(std::filesystem::path folder, PupilSource pupils)
    : folder_(std::move(folder)),
      pupils_(pupils ? std::move(pupils) : PupilSource(&currentPupil)),
      provider_(app::record::StudyRecordProvider::create(NAME, METHOD)) {}

// The callback given to send() captures this, so the request is aborted before the members it uses
// are gone.
PracticeResults::~PracticeResults() {
    provider_->abort();
}

std::filesystem::path PracticeResults::journalFile(int pupil) const {
    const auto folder = folder_.empty() ? platform::fs::storageDirectory() / FOLDER : folder_;
    return folder / (std::to_string(pupil) + ".journal");
}

// The map holds pointers, so a reference to one Journal stays valid while journals of other pupils
// are added.
PracticeResults::Journal& PracticeResults::journal(int pupil) {
    const auto file = journalFile(pupil);
    auto& journal = journals_[file];
    if (!journal)
        journal = std::make_unique<Journal>(file);
    return *journal;
}

const std::vector<Json>& PracticeResults::pending(int pupil) {
    return journal(pupil).results;
}

void PracticeResults::add(long long errorId, int result) {
    const int pupil = pupils_();
    if (pupil <= 0)
        return;
    Json entry{
        {"ErrorId", errorId}, {"Result", result}, {"UploadId", app::record::StudyRecord::newRecordID()}};
    Journal& pending = journal(pupil);
    std::error_code ignored;
    std::filesystem::create_directories(pending.file.path().parent_path(), ignored);
    // A failed write does not hold the result back: it still joins the queue and can be sent, but
    // it is lost if the application ends first.
    if (auto written = pending.file.append({{"op", "add"}, {"result", entry}}); !written.ok())
        platform::system::trace("The practice result is kept in memory only: " + written.error().message);
    pending.results.push_back(std::move(entry));
    sendPending();
}

void PracticeResults::sendPending() {
    const int pupil = pupils_();
    // While a request is under way a new entry simply waits; answered() goes on with the queue.
    if (provider_->sending() || pupil <= 0 || orvex::net::Server::token().empty())
        return;
    Journal& pending = journal(pupil);
    if (pending.results.empty())
        return;
    const Json oldest = pending.results.front();
    const std::string uploadId = textOf(oldest, "UploadId");
    const auto file = pending.file.path();
    // The file path travels with the request, because another pupil may have signed in when the
    // answer comes, and the entry must leave the journal it was read from.
    provider_->send(oldest, [this, file, uploadId](const orvex::data::provider::Answer& answer,
                                                   const std::string& failure) {
        answered(file, uploadId, answer, failure);
    });
}

void PracticeResults::answered(const std::filesystem::path& file, const std::string& uploadId,
                               const orvex::data::provider::Answer& answer, const std::string& failure) {
    // No retry starts here: the entry stays at the front, and the queue rests until sendPending()
    // is called again.
    if (!answer) {
        platform::system::trace("The practice result " + uploadId + " waits for the server: " + failure);
        return;
    }
    // A refusal is traced and then removed like an accepted result, since an entry kept at the
    // front would block those behind it.
    if (orvex::data::provider::JSON::JSONService::stateOf(*answer) != 1.0)
        platform::system::trace("The practice result " + uploadId +
                                " is refused: " + textOf(*answer, "Message"));
    auto it = journals_.find(file);
    if (it != journals_.end()) {
        Journal& done = *it->second;
        // With A and B pending, the answer for A appends a done line; the answer for B leaves
        // nothing, so the file is emptied.
        done.remove(uploadId);
        (void)(done.results.empty() ? done.file.replace({})
                                    : done.file.append({{"op", "done"}, {"UploadId", uploadId}}));
    }
    sendPending();
}

}  // namespace pages::notepad
