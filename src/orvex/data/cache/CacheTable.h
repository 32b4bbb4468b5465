#pragma once
// One cache table: a name, its file, and `datas`, the ordered list of its records,
// all of the table's record class (or classes derived from it).
//
//   list     datas, length, push, pop, shift, unshift, splice, insert, sort,
//            indexOf, lastIndexOf, reverse, at<T>
//   file     load (replace the records by the file's), save (write the file anew)
//   end      erase (destroy every record, empty the list), destroy (erase, drop the file)
//
// The constructor reads the file when there is one. Each operation works on `datas`
// in place. Positions are those of the records' objects: indexOf finds that very object.
// NOTE: a record pushed into a table must be non-null and of the table's record class;
// anything else is a programming fault (asserted, and refused in release builds).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvex/data/cache/CacheData.h"
#include "orvex/data/cache/RecordClass.h"
#include "orvex/data/cache/TableFile.h"
#include "platform/Result.h"
#include "platform/WeakRef.h"

namespace orvex::data::cache {

class CacheTable : public TableFile, public platform::WeakReferenceable {
public:
    using Record = std::shared_ptr<CacheData>;
    using RecordList = std::vector<Record>;
    // Negative when a goes before b, zero when equal, positive when after.
    using Compare = std::function<int(const Record& a, const Record& b)>;

    CacheTable(std::string name, RecordClass recordClass);
    // Tests and tools keep their tables in a folder of their own.
    CacheTable(std::string name, RecordClass recordClass, const std::filesystem::path& folder);
    ~CacheTable() override;

    const std::string& name() const { return name_; }

    RecordList& datas() { return datas_; }
    const RecordList& datas() const { return datas_; }
    std::size_t length() const { return datas_.size(); }

    // The record at `index` as a T, or nullptr when out of range or not a T.
    template <class T>
    std::shared_ptr<T> at(std::size_t index) const {
        return index < datas_.size() ? std::dynamic_pointer_cast<T>(datas_[index]) : nullptr;
    }

    // Returns the new length.
    std::size_t push(Record record);
    // The last record (nullptr when empty), taken out of the list.
    Record pop();
    // The first record (nullptr when empty), taken out of the list.
    Record shift();
    // Returns the new length.
    std::size_t unshift(Record record);
    // Takes out `count` records from position `from` and returns them. A negative `from`
    // counts from the end; both are clamped to the list.
    RecordList splice(std::ptrdiff_t from, std::ptrdiff_t count = 1);
    // Inserts before position `index` (negative counts from the end; clamped to the list).
    void insert(std::ptrdiff_t index, Record record);
    // Stable: records that compare equal keep their order.
    void sort(const Compare& compare);
    int indexOf(const CacheData* record) const;
    int indexOf(const Record& record) const { return indexOf(record.get()); }
    int lastIndexOf(const CacheData* record) const;
    int lastIndexOf(const Record& record) const { return lastIndexOf(record.get()); }
    RecordList& reverse();

    // Replaces the records with the file's (an empty list without a file). The records
    // replaced are dropped, not destroyed: other holders may still use them.
    void load();
    // Calls destroy on every record, then empties the list.
    void erase();
    // Writes the whole file anew; it is complete when save returns.
    platform::Result<void> save();
    // erase, then drops the file reference: a destroyed table saves and loads nothing.
    virtual void destroy();

private:
    bool accepts(const Record& record) const;

    std::string name_;
    RecordList datas_;
};

}  // namespace orvex::data::cache
