#pragma once
// Sends the signed-in pupil's study records to the server, oldest first, one at a time,
// from that pupil's journal (studyRecord/<pupil ID>.journal in the storage directory).
// Lives for the whole run, so records of earlier runs and of lessons watched offline go
// as soon as their pupil is signed in and the server answers.
//
//   record(r) .......... journals r for the pupil signed in now (nothing is sent that is not
//                        kept), then sends what is due. Nobody signed in: the guest's
//                        studyRecord/guest.journal, kept on the device and never sent.
//   sending ............ the record is marked tried in the journal, then sent through
//                        StudyRecordProvider (quiet: no busy prompt, no error page)
//   State 1 ............ taken: out of the journal, the response cache forgets the answers
//                        that hold the pupil's figures (GetCourse, GetCourseDetail,
//                        GetCourseTopic), the next one goes
//   SIGN_IN_AGAIN ...... the token has expired: the record stays in the journal and nothing
//                        more is sent with that token (a new sign-in sends it)
//   other States ....... refused: the trace "The study record <ID> is refused: <Message>",
//                        out of the journal (a refusal does not change by sending again)
//   failure ............ transport, State 2, an empty or invalid body, or no answer within
//                        ANSWER_TIMEOUT_MS: kept, and tried again after 30 s, doubling to
//                        5 min while the server stays away
//   start() ............ a check every CHECK_MS: a pupil who signs in later, or a server
//                        that comes back, needs no new record to be sent

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/record/Journal.h"
#include "app/record/StudyRecord.h"
#include "app/record/StudyRecordProvider.h"
#include "platform/loop/Timer.h"

namespace app::record {

class Uploader {
public:
    static constexpr platform::Millis CHECK_MS = 30000;
    static constexpr platform::Millis FIRST_RETRY_MS = 30000;
    static constexpr platform::Millis LAST_RETRY_MS = 300000;
    static constexpr platform::Millis ANSWER_TIMEOUT_MS = 60000;
    static constexpr const char* FOLDER = "studyRecord";
    static constexpr const char* GUEST = "guest";
    // The server's Message for a token that is missing, unknown or expired.
    static constexpr const char* SIGN_IN_AGAIN = "请先登录";

    // The signed-in pupil's ID; 0 when nobody is signed in.
    using PupilSource = std::function<int()>;

    // The application's: the storage directory of the moment, the current user of "lgn".
    static Uploader& instance();

    // An empty folder means studyRecord/ of the storage directory at each use.
    explicit Uploader(std::filesystem::path folder = {}, PupilSource pupils = {});
    ~Uploader();

    void start();
    // Into the journal of the pupil signed in now.
    void record(StudyRecord record);
    // Sends the oldest record of the signed-in pupil, unless one is on its way or the
    // server failed too recently.
    void sendPending();

    Journal& journal(int pupil);
    std::filesystem::path journalFile(int pupil) const;
    bool sending() const { return provider_->sending(); }
    // The server has failed: the time of the next try on the loop's clock.
    platform::Millis retryAt() const { return retryAt_; }

private:
    void answered(const std::filesystem::path& file, const std::string& recordID,
                  const orvex::data::provider::Answer& answer, const std::string& failure);
    void failed(const std::string& failure);

    std::filesystem::path folder_;
    PupilSource pupils_;
    std::shared_ptr<StudyRecordProvider> provider_;
    std::map<std::filesystem::path, std::unique_ptr<Journal>> journals_;
    platform::Timer check_;
    platform::Timer answerTimeout_;
    platform::Millis retryAt_ = 0;
    platform::Millis retryDelay_ = 0;
    // The token the server no longer knows: records wait for another one.
    std::string expiredToken_;
};

}  // namespace app::record
