/*
 * Keeps a table's records in memory as an ordered list and moves them to and from its file as a
 * whole. Construction and load fill the list through readRecords, and save hands the complete list
 * to writeRecords, so edits reach the file only when save is called. Insertions pass through
 * accepts first, and a refused record leaves the list as it was. Positions that may be negative
 * are resolved by clampPosition.
 */
#include "orvex/data/cache/CacheTable.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/system/Trace.h"

namespace orvex::data::cache {

namespace {

// A position given from the front (>= 0) or from the back (< 0), clamped to [0, size].
std::size_t clampPosition(std::ptrdiff_t position, std::size_t size) {
    const auto length = static_cast<std::ptrdiff_t>(size);
    // With 5 records, -2 gives 3, -9 gives 0 and 8 gives 5, which is one past the last record and
    // so a valid insertion point.
    if (position < 0)
        position = std::max<std::ptrdiff_t>(0, length + position);
    return static_cast<std::size_t>(std::min(position, length));
}

}  // namespace

// The base is initialised before name_, so it takes a copy of name and only then is the string
// moved.
CacheTable::CacheTable(std::string name, RecordClass recordClass)
    : TableFile(name, std::move(recordClass)), name_(std::move(name)) {
    datas_ = readRecords();
}

CacheTable::CacheTable(std::string name, RecordClass recordClass, const std::filesystem::path& folder)
    : TableFile(name, std::move(recordClass), folder), name_(std::move(name)) {
    datas_ = readRecords();
}

CacheTable::~CacheTable() = default;

bool CacheTable::accepts(const Record& record) const {
    // Null is ruled out first because isInstance takes a reference.
    const bool ok = record && recordClass().isInstance(*record);
    assert(ok && "a cache table holds records of its own record class only");
    if (!ok) {
        platform::system::trace("cache: table \"" + name_ + "\" refused a record that is not a " +
                                recordClass().alias());
    }
    return ok;
}

std::size_t CacheTable::push(Record record) {
    if (accepts(record))
        datas_.push_back(std::move(record));
    return datas_.size();
}

CacheTable::Record CacheTable::pop() {
    if (datas_.empty())
        return nullptr;
    Record last = std::move(datas_.back());
    datas_.pop_back();
    return last;
}

CacheTable::Record CacheTable::shift() {
    if (datas_.empty())
        return nullptr;
    Record first = std::move(datas_.front());
    datas_.erase(datas_.begin());
    return first;
}

std::size_t CacheTable::unshift(Record record) {
    if (accepts(record))
        datas_.insert(datas_.begin(), std::move(record));
    return datas_.size();
}

CacheTable::RecordList CacheTable::splice(std::ptrdiff_t from, std::ptrdiff_t count) {
    const std::size_t start = clampPosition(from, datas_.size());
    // start is at most the size, so the unsigned subtraction cannot wrap. With 5 records,
    // splice(-2, 10) starts at 3 and takes 2; a count of zero or less takes none.
    const std::size_t taken =
        count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), datas_.size() - start);
    auto first = datas_.begin() + static_cast<std::ptrdiff_t>(start);
    auto last = first + static_cast<std::ptrdiff_t>(taken);
    RecordList removed(std::make_move_iterator(first), std::make_move_iterator(last));
    datas_.erase(first, last);
    return removed;
}

void CacheTable::insert(std::ptrdiff_t index, Record record) {
    if (!accepts(record))
        return;
    const std::size_t position = clampPosition(index, datas_.size());
    datas_.insert(datas_.begin() + static_cast<std::ptrdiff_t>(position), std::move(record));
}

void CacheTable::sort(const Compare& compare) {
    // Only a negative result counts as "before", so a compare that returns 0 for equal records
    // gives the strict ordering stable_sort requires.
    std::stable_sort(datas_.begin(), datas_.end(),
                     [&compare](const Record& a, const Record& b) { return compare(a, b) < 0; });
}

int CacheTable::indexOf(const CacheData* record) const {
    for (std::size_t i = 0; i < datas_.size(); ++i) {
        if (datas_[i].get() == record)
            return static_cast<int>(i);
    }
    return -1;
}

int CacheTable::lastIndexOf(const CacheData* record) const {
    // The test runs before the decrement, so the body sees size - 1 down to 0 and an empty list
    // skips the loop.
    for (std::size_t i = datas_.size(); i-- > 0;) {
        if (datas_[i].get() == record)
            return static_cast<int>(i);
    }
    return -1;
}

CacheTable::RecordList& CacheTable::reverse() {
    std::reverse(datas_.begin(), datas_.end());
    return datas_;
}

void CacheTable::load() {
    datas_ = readRecords();
}

void CacheTable::erase() {
    // A record's destroy may reach back into the table; it then sees the list already empty.
    RecordList records = std::move(datas_);
    // A moved-from vector has no guaranteed content; clear makes it surely empty before any
    // destroy runs.
    datas_.clear();
    for (const Record& record : records) record->destroy();
}

platform::Result<void> CacheTable::save() {
    auto written = writeRecords(datas_);
    if (!written) {
        platform::system::trace("cache: cannot save table \"" + name_ + "\" (" + written.error().message +
                                ")");
    }
    return written;
}

// The records are destroyed while the table still has its file reference; erase itself writes
// nothing.
void CacheTable::destroy() {
    erase();
    dropFile();
}

}  // namespace orvex::data::cache
