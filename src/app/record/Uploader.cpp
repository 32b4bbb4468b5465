#include "app/record/Uploader.h"

#include <algorithm>
#include <utility>

#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/JSON/JSONService.h"
#include "orvex/data/provider/data/JSONTable.h"
#include "orvex/net/Server.h"
#include "pages/login/data/LogTable.h"
#include "pages/login/data/UserData.h"
#include "platform/fs/Files.h"
#include "platform/system/Trace.h"

namespace app::record {

namespace {

int signedInPupil() {
    auto* users = pages::login::data::LogTable::instance();
    auto user = users ? users->getCurrentUser() : nullptr;
    return user ? user->ID : 0;
}

platform::Millis now() {
    auto* loop = platform::Loop::current();
    return loop ? loop->now() : 0;
}

std::string messageOf(const nlohmann::ordered_json& answer) {
    auto it = answer.find("Message");
    if (it == answer.end())
        return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// A taken record changes the pupil's figures in the answers of these methods: the response
// cache may not serve them from before it. GetCourse goes whole: a course's card can be on
// any of its pages.
constexpr const char* FIGURE_METHODS[] = {"Course/GetCourse", "Course/GetCourseDetail",
                                          "Course/GetCourseTopic"};

void forgetFigures() {
    using orvex::data::provider::data::JSONTable;
    auto* cache = orvex::data::cache::DataCache::instance().getTable<JSONTable>(std::string(JSONTable::NAME));
    if (!cache)
        return;
    for (const char* method : FIGURE_METHODS) cache->forget(method);
}

}  // namespace

Uploader& Uploader::instance() {
    // Kept to the end of the process: the theater's recorder writes into it while the
    // display tree is torn down at exit.
    static auto* uploader = new Uploader();
    return *uploader;
}

Uploader::Uploader(std::filesystem::path folder, PupilSource pupils)
    : folder_(std::move(folder)),
      pupils_(pupils ? std::move(pupils) : PupilSource(&signedInPupil)),
      provider_(StudyRecordProvider::create()) {}

Uploader::~Uploader() {
    provider_->abort();
}

void Uploader::start() {
    check_.start(CHECK_MS, platform::TimerRepeat::Repeat, [this] { sendPending(); });
    sendPending();
}

std::filesystem::path Uploader::journalFile(int pupil) const {
    const auto folder = folder_.empty() ? platform::fs::storageDirectory() / FOLDER : folder_;
    return folder / ((pupil > 0 ? std::to_string(pupil) : std::string(GUEST)) + ".journal");
}

Journal& Uploader::journal(int pupil) {
    const auto file = journalFile(pupil);
    auto& journal = journals_[file];
    if (!journal)
        journal = std::make_unique<Journal>(file);
    return *journal;
}

void Uploader::record(StudyRecord record) {
    (void)journal(pupils_()).add(std::move(record));
    sendPending();
}

void Uploader::sendPending() {
    if (provider_->sending() || (retryDelay_ > 0 && now() < retryAt_))
        return;
    const int pupil = pupils_();
    const std::string& token = orvex::net::Server::token();
    if (pupil <= 0 || token.empty() || token == expiredToken_)
        return;
    Journal& pending = journal(pupil);
    const Journal::Entry* oldest = pending.oldest();
    if (!oldest)
        return;
    const std::string recordID = oldest->record.recordID;
    // Marked before it goes: a record the server may have applied is never merged.
    if (!pending.markTried(recordID))
        return;
    const auto file = pending.file();
    provider_->send(
        oldest->record.parameters(),
        [this, file, recordID](const orvex::data::provider::Answer& answer, const std::string& failure) {
            answered(file, recordID, answer, failure);
        });
    if (provider_->sending())
        answerTimeout_.start(ANSWER_TIMEOUT_MS, platform::TimerRepeat::Once, [this] {
            provider_->abort();
            failed("no answer within " + std::to_string(ANSWER_TIMEOUT_MS / 1000) + " s");
        });
}

void Uploader::answered(const std::filesystem::path& file, const std::string& recordID,
                        const orvex::data::provider::Answer& answer, const std::string& failure) {
    answerTimeout_.stop();
    if (!answer) {
        failed(failure);
        return;
    }
    retryDelay_ = 0;
    const bool taken = orvex::data::provider::JSON::JSONService::stateOf(*answer) == 1.0;
    if (taken) {
        forgetFigures();
    } else if (messageOf(*answer) == SIGN_IN_AGAIN) {
        // Not the record's fault: it waits in the journal for the pupil's next sign-in.
        expiredToken_ = orvex::net::Server::token();
        platform::system::trace("The study record " + recordID +
                                " waits for a new sign-in: " + SIGN_IN_AGAIN);
        return;
    } else {
        platform::system::trace("The study record " + recordID + " is refused: " + messageOf(*answer));
    }
    auto it = journals_.find(file);
    if (it != journals_.end())
        (void)it->second->remove(recordID);
    sendPending();
}

void Uploader::failed(const std::string& failure) {
    if (retryDelay_ == 0)
        platform::system::trace("Study records wait for the server: " + failure);
    retryDelay_ = std::clamp(retryDelay_ * 2, FIRST_RETRY_MS, LAST_RETRY_MS);
    retryAt_ = now() + retryDelay_;
}

}  // namespace app::record
