// Saving and reading a table of 1000 records, each like a login history entry.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "orvex/data/cache/CacheRecord.h"
#include "orvex/data/cache/CacheTable.h"
#include "orvex/data/cache/RecordFields.h"

namespace {

using orvex::data::cache::CacheTable;
using orvex::data::cache::RecordClass;

// Times a CacheTable of generated records in three ways: saving it, encoding it in memory, and
// opening and reading it back. Each benchmark creates its own temporary Folder, builds a table in
// it and lets fill() add as many records as the benchmark's argument says. The reading benchmark
// first saves such a table, then opens a new one on the same name and folder in every iteration.
struct BenchRecord : orvex::data::cache::CacheRecord<BenchRecord> {
    static constexpr std::string_view ALIAS = "bench.tables::BenchRecord";

    int ID = 0;
    std::string name;
    int sex = 0;
    int school = 0;
    int grade = 0;
    std::string picture;
    int disabled = 0;

    // Pairs each stored name with its member. A member added to the record has to be listed here
    // too, or f never learns of it.
    void fields(orvex::data::cache::RecordFields& f) override {
        f.field("ID", ID);
        f.field("name", name);
        f.field("sex", sex);
        f.field("school", school);
        f.field("grade", grade);
        f.field("picture", picture);
        f.field("disabled", disabled);
    }
};

// Owns a fresh directory for the length of one benchmark. If mkdtemp fails, the path stays empty
// and the destructor removes nothing.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The values depend only on i, so every run gets the same data. Record 20, for example, has ID
// 100020, sex 0, school 3000 + 3 and grade 8 + 1.
void fill(CacheTable& table, int count) {
    for (int i = 0; i < count; ++i) {
        auto record = std::make_shared<BenchRecord>();
        record->ID = 100000 + i;
        record->name = "学生" + std::to_string(i);
        record->sex = i % 2;
        record->school = 3000 + i % 17;
        record->grade = i % 12 + 1;
        record->picture = "http://127.0.0.1:8080/pictures/users/" + std::to_string(i) + ".png";
        table.push(record);
    }
}

void BM_SaveTable(benchmark::State& state) {
    // Declared before the table, so it is destroyed after it and the directory outlives its user.
    Folder folder;
    CacheTable table("bench", RecordClass::of<BenchRecord>(), folder.path());
    fill(table, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!table.save())
            state.SkipWithError("save failed");
    }
    // Read after the loop, when a save has written the file, and outside the timing.
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(table.filePath()));
}
BENCHMARK(BM_SaveTable)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same without the disk: serialising and compressing only.
void BM_EncodeTable(benchmark::State& state) {
    Folder folder;
    CacheTable table("bench", RecordClass::of<BenchRecord>(), folder.path());
    fill(table, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Keeps the compiler from dropping the encoding, whose result is otherwise unused.
        benchmark::DoNotOptimize(
            orvex::data::cache::TableFile::encodeFile(table.recordClass(), table.datas()));
    }
}
BENCHMARK(BM_EncodeTable)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReadTable(benchmark::State& state) {
    Folder folder;
    {
        // The inner block destroys the writing table before the timing starts, so the loop works
        // from what was saved.
        CacheTable table("bench", RecordClass::of<BenchRecord>(), folder.path());
        fill(table, static_cast<int>(state.range(0)));
        if (!table.save())
            state.SkipWithError("save failed");
    }
    for (auto _ : state) {
        CacheTable table("bench", RecordClass::of<BenchRecord>(), folder.path());
        // Construction, the length check and the access to the records all lie inside the timed
        // body, so the loading is counted whichever of them triggers it.
        if (table.length() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(table.datas().data());
    }
}
BENCHMARK(BM_ReadTable)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
