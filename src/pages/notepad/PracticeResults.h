#pragma once
// The results of revising, sent to the server with "Course/UploadPracticeResult" without
// troubling the pupil: no busy prompt, no error page (app::record's quiet provider). Each
// result is first written to the pupil's journal (practiceResult/<pupil ID>.journal in the
// storage directory, app::record::JournalFile lines), so a result the server did not take
// is sent again later, oldest first, one at a time:
//
//   add(errorId, result) ... journals {"ErrorId", "Result", "UploadId"} for the pupil signed
//                            in now (nobody signed in: nothing), then sends what is pending
//   State 1 ................ taken: out of the journal, the next one goes
//   other States ........... refused (an entry gone, another pupil's): the trace
//                            "The practice result <UploadId> is refused: <Message>", out
//   failure ................ transport, State 2, an empty or invalid body: kept; sent again
//                            at the next result or when a revising page opens (sendPending)
//
// The server applies an UploadId once, so a result whose answer was lost may go again.
//
// Journal lines: {"op":"add","result":{...}} and {"op":"done","UploadId":"..."}; the file is
// emptied whenever nothing is left pending.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/record/StudyRecordProvider.h"
#include "orvex/data/provider/ProviderTypes.h"

namespace pages::notepad {

class PracticeResults {
public:
    static constexpr const char* NAME = "uploadPracticeResult";
    static constexpr const char* METHOD = "Course/UploadPracticeResult";
    static constexpr const char* FOLDER = "practiceResult";
    // The values of Result.
    static constexpr int WRONG = 0;
    static constexpr int RIGHT = 1;
    static constexpr int PARTLY = 2;

    // The signed-in pupil's ID; 0 when nobody is signed in.
    using PupilSource = std::function<int()>;

    // The application's: the storage directory of the moment, the current user of "lgn".
    static PracticeResults& instance();

    explicit PracticeResults(std::filesystem::path folder = {}, PupilSource pupils = {});
    ~PracticeResults();

    void add(long long errorId, int result);
    void sendPending();

    // The results of that pupil still to be sent, oldest first.
    const std::vector<nlohmann::ordered_json>& pending(int pupil);
    std::filesystem::path journalFile(int pupil) const;
    bool sending() const { return provider_->sending(); }

private:
    struct Journal;

    Journal& journal(int pupil);
    void answered(const std::filesystem::path& file, const std::string& uploadId,
                  const orvex::data::provider::Answer& answer, const std::string& failure);

    std::filesystem::path folder_;
    PupilSource pupils_;
    std::shared_ptr<app::record::StudyRecordProvider> provider_;
    std::map<std::filesystem::path, std::unique_ptr<Journal>> journals_;
};

}  // namespace pages::notepad
