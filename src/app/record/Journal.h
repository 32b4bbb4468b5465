#pragma once
// One pupil's study records that the server has not taken yet, oldest first, kept in a
// JournalFile so that nothing is lost when the program is killed or the server is away.
//
//   add ......... appends {"op":"add","record":{...}}
//   markTried ... appends {"op":"tried","RecordID":...} BEFORE the record is sent: from then
//                 on the server may have applied it, so it is never merged again
//   remove ...... appends {"op":"done","RecordID":...}: taken by the server, or refused
//
// Reading replays the lines in order; a torn or damaged line is skipped (one trace) and
// the file is rewritten whole (atomically) before anything is appended after it. The
// file is also rewritten when finished lines outnumber the records kept.
//
// Bound: at most maxRecords records (a week of playing at one record per 30 s is 20,160).
// Beyond it the records of the older half that were never tried are merged per video into
// its oldest one, which takes a new identifier. Merged records add their seconds, so
// nothing is dropped; records already tried keep theirs: a record that may have been
// applied under its identifier must not come back under another one.
//
// A write that fails (disk full) leaves the records in memory and the file is rewritten
// whole at the next change.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "app/record/FileWriter.h"
#include "app/record/JournalFile.h"
#include "app/record/StudyRecord.h"
#include "platform/Result.h"

namespace app::record {

class Journal {
public:
    static constexpr std::size_t MAX_RECORDS = 24000;

    struct Entry {
        StudyRecord record;
        bool tried = false;
    };

    explicit Journal(std::filesystem::path file, FileWriter& writer = FileWriter::standard(),
                     std::size_t maxRecords = MAX_RECORDS);

    platform::Result<void> add(StudyRecord record);
    platform::Result<void> markTried(const std::string& recordID);
    // By value: the identifier may be read from the record that goes.
    platform::Result<void> remove(std::string recordID);

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    // The oldest record, or null.
    const Entry* oldest() const { return entries_.empty() ? nullptr : &entries_.front(); }
    const std::filesystem::path& file() const { return file_.path(); }

private:
    void load();
    Entry* find(const std::string& recordID);
    // True when records were merged.
    bool mergeOldest();
    // Appends the line, or rewrites the whole file when an earlier write failed.
    platform::Result<void> write(const nlohmann::ordered_json& line);
    platform::Result<void> rewrite();
    platform::Result<void> traced(platform::Result<void> result);

    JournalFile file_;
    std::size_t maxRecords_;
    std::vector<Entry> entries_;
    std::size_t lines_ = 0;  // lines in the file, kept or finished
    bool mustRewrite_ = false;
};

}  // namespace app::record
