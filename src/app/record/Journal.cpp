/*
 * Keeps the unsent records in memory and mirrors each change to a line file. The constructor
 * replays that file; afterwards add, markTried and remove change the list first and then write
 * either one line or the whole file. That order matters, because a whole rewrite is built from the
 * list and so already holds the change. A failed write sets mustRewrite_, which turns the next
 * write into a rewrite.
 */
#include "app/record/Journal.h"

#include <algorithm>
#include <utility>

#include "platform/system/Trace.h"

namespace app::record {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* OP = "op";
constexpr const char* RECORD = "record";
constexpr const char* ID = "RecordID";
constexpr const char* TRIED = "tried";
// Lines the file may hold beyond the records kept. Without this allowance nearly every removal
// would rewrite the file.
constexpr std::size_t REWRITE_SLACK = 64;

Json addLine(const Journal::Entry& entry) {
    Json line;
    line[OP] = "add";
    if (entry.tried)
        line[TRIED] = true;
    line[RECORD] = entry.record.parameters();
    return line;
}

Json markLine(const char* op, const std::string& recordID) {
    Json line;
    line[OP] = op;
    line[ID] = recordID;
    return line;
}

// A missing key or a value that is no string gives an empty text, so a malformed line matches no
// operation instead of throwing.
std::string textOf(const Json& line, const char* key) {
    auto it = line.find(key);
    return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Journal::Journal(std::filesystem::path file, FileWriter& writer, std::size_t maxRecords)
    : file_(std::move(file), writer), maxRecords_(std::max<std::size_t>(maxRecords, 2)) {
    load();
}

void Journal::load() {
    JournalFile::Contents contents = file_.read();
    std::size_t unreadable = contents.damaged;
    for (const Json& line : contents.entries) {
        const std::string op = textOf(line, OP);
        if (op == "add") {
            auto record = line.contains(RECORD) ? StudyRecord::fromParameters(line[RECORD]) : std::nullopt;
            if (!record) {
                ++unreadable;
                continue;
            }
            // A repeated identifier is ignored: the first entry stays, with its tried mark.
            if (find(record->recordID))
                continue;
            auto tried = line.find(TRIED);
            entries_.push_back(
                {std::move(*record), tried != line.end() && tried->is_boolean() && tried->get<bool>()});
        } else if (op == "tried") {
            // A mark may name a record that is not in the list, for instance when its add line was
            // damaged; it then changes nothing.
            if (Entry* entry = find(textOf(line, ID)))
                entry->tried = true;
        } else if (op == "done") {
            const std::string id = textOf(line, ID);
            std::erase_if(entries_, [&](const Entry& e) { return e.record.recordID == id; });
        } else {
            ++unreadable;
        }
    }
    // Counts what is physically in the file. The unreadable count differs: it also takes in lines
    // whose checksum holds but whose content makes no record or known operation.
    lines_ = contents.entries.size() + contents.damaged;
    if (unreadable > 0) {
        platform::system::trace("The study journal " + file_.path().filename().string() + " has " +
                                std::to_string(unreadable) + " unreadable line(s); they are left out");
        mustRewrite_ = true;
    }
    if (mustRewrite_ || lines_ > entries_.size() + REWRITE_SLACK)
        (void)traced(rewrite());
}

Journal::Entry* Journal::find(const std::string& recordID) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.record.recordID == recordID; });
    return it == entries_.end() ? nullptr : &*it;
}

platform::Result<void> Journal::add(StudyRecord record) {
    // The record joins the list before any writing, so it stays in memory when the write fails.
    entries_.push_back({std::move(record), false});
    // Nothing left to merge (every older record tried, or each of another video): kept.
    if (entries_.size() > maxRecords_ && mergeOldest())
        return traced(rewrite());
    return traced(write(addLine(entries_.back())));
}

platform::Result<void> Journal::markTried(const std::string& recordID) {
    Entry* entry = find(recordID);
    if (!entry)
        return platform::Error{0, "no study record " + recordID};
    // A repeated mark needs no second line, unless an earlier write failed: then the call goes on,
    // so that the rewrite brings the mark to the file.
    if (entry->tried && !mustRewrite_)
        return {};
    entry->tried = true;
    return traced(write(markLine("tried", recordID)));
}

platform::Result<void> Journal::remove(std::string recordID) {
    if (!find(recordID))
        return {};
    std::erase_if(entries_, [&](const Entry& e) { return e.record.recordID == recordID; });
    // The 1 is the "done" line about to be added. With no records left, 63 lines still take a
    // 64th; at 64 the file is rewritten empty instead.
    if (lines_ + 1 > entries_.size() + REWRITE_SLACK)
        return traced(rewrite());
    return traced(write(markLine("done", recordID)));
}

// Walks the list once, oldest first, and folds each untried record of the older half into an
// untried one of the same video already kept. With 24001 entries the first 12000 are candidates,
// so the record just added is never folded and stays last, where add() reads it.
bool Journal::mergeOldest() {
    const std::size_t older = entries_.size() / 2;
    std::vector<Entry> kept;
    kept.reserve(entries_.size());
    std::vector<std::size_t> merged;  // indexes in kept that took in others
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (i < older && !entry.tried) {
            auto into = std::find_if(kept.begin(), kept.end(), [&](const Entry& k) {
                return !k.tried && k.record.sameVideo(entry.record);
            });
            if (into != kept.end()) {
                into->record.merge(entry.record);
                merged.push_back(static_cast<std::size_t>(into - kept.begin()));
                continue;
            }
        }
        kept.push_back(std::move(entry));
    }
    // The identifiers change only after the walk; a record that took in several others is simply
    // renamed more than once.
    for (std::size_t index : merged) kept[index].record.recordID = StudyRecord::newRecordID();
    entries_ = std::move(kept);
    return !merged.empty();
}

platform::Result<void> Journal::write(const Json& line) {
    if (mustRewrite_)
        return rewrite();
    auto appended = file_.append(line);
    // Counted even on failure, since part of the line may be in the file.
    ++lines_;
    if (!appended)
        mustRewrite_ = true;  // the file may now end in a part of this line
    return appended;
}

platform::Result<void> Journal::rewrite() {
    std::vector<Json> lines;
    lines.reserve(entries_.size());
    for (const Entry& entry : entries_) lines.push_back(addLine(entry));
    auto replaced = file_.replace(lines);
    // On failure the flag stays set and lines_ keeps its old count, so the next write tries the
    // whole file again.
    mustRewrite_ = !replaced.ok();
    if (replaced)
        lines_ = lines.size();
    return replaced;
}

platform::Result<void> Journal::traced(platform::Result<void> result) {
    if (!result)
        platform::system::trace("The study journal is not written: " + result.error().message);
    return result;
}

}  // namespace app::record
