// The study journal: what a kill at any byte of any write leaves is readable and holds
// every record whose write had ended (and nothing half), the bound merges instead of
// dropping, and only records never tried are merged.

#include "app/record/Journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "app/record/Samples.h"
#include "platform/system/Trace.h"
#include "support/TempDir.h"

namespace {

using app::record::FileWriter;
using app::record::Journal;
using app::record::StudyRecord;
using record_test::played;

// A writer that stops for good after `budget` units: each byte of an append or of the
// temporary file of a replacement is one unit, the replacement's rename one more. The
// bytes before the cut are on disk, as a killed process leaves them.
class CuttingWriter : public FileWriter {
public:
    explicit CuttingWriter(std::size_t budget) : budget_(budget) {}

    platform::Result<void> append(const std::filesystem::path& path, std::string_view bytes) override {
        if (dead_)
            return killed();
        if (bytes.size() <= budget_) {
            budget_ -= bytes.size();
            used_ += bytes.size();
            return FileWriter::append(path, bytes);
        }
        (void)FileWriter::append(path, bytes.substr(0, budget_));
        dead_ = true;
        return killed();
    }

    platform::Result<void> replace(const std::filesystem::path& path, std::string_view bytes) override {
        if (dead_)
            return killed();
        if (bytes.size() + 1 <= budget_) {
            budget_ -= bytes.size() + 1;
            used_ += bytes.size() + 1;
            return FileWriter::replace(path, bytes);
        }
        // Killed while the temporary file was written, or just before the rename.
        auto stray = path;
        stray += ".part";
        (void)FileWriter::append(stray, bytes.substr(0, std::min(budget_, bytes.size())));
        dead_ = true;
        return killed();
    }

    bool dead() const { return dead_; }
    std::size_t used() const { return used_; }

private:
    static platform::Error killed() { return platform::Error{0, "killed"}; }

    std::size_t budget_;
    std::size_t used_ = 0;
    bool dead_ = false;
};

// What a journal holds, without the identifiers that merging makes anew.
using Content = std::vector<std::tuple<std::string, double, bool>>;

Content contentOf(const Journal& journal) {
    Content content;
    for (const auto& entry : journal.entries())
        content.emplace_back(entry.record.videoID, entry.record.playedSeconds, entry.tried);
    return content;
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ =
            platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    }
    void TearDown() override { platform::system::setTraceSink(previous_); }

    std::vector<std::string> traces;

private:
    platform::system::TraceSink previous_;
};

// Bound 3: the fourth record makes the older half merge (a1 and a2 are of one video).
// Returns the content after each step that ended; stops at the first failed write.
std::vector<Content> session(Journal& journal, const std::function<bool()>& alive) {
    std::vector<Content> states{contentOf(journal)};
    const std::vector<std::function<platform::Result<void>()>> steps = {
        [&] { return journal.add(played("a", 10)); },
        [&] { return journal.add(played("a", 20)); },
        [&] { return journal.add(played("b", 5)); },
        [&] { return journal.add(played("a", 7)); },
        [&] { return journal.markTried(journal.oldest()->record.recordID); },
        [&] { return journal.remove(journal.oldest()->record.recordID); },
        [&] { return journal.add(played("b", 3)); },
    };
    for (const auto& step : steps) {
        if (!step() || !alive())
            break;
        states.push_back(contentOf(journal));
    }
    return states;
}

TEST_F(JournalTest, AKillAtAnyByteOfAnyWriteLeavesTheRecordsOfTheEndedWritesAndNothingHalf) {
    const std::vector<Content> expected = {
        {},
        {{"a", 10, false}},
        {{"a", 10, false}, {"a", 20, false}},
        {{"a", 10, false}, {"a", 20, false}, {"b", 5, false}},
        {{"a", 30, false}, {"b", 5, false}, {"a", 7, false}},
        {{"a", 30, true}, {"b", 5, false}, {"a", 7, false}},
        {{"b", 5, false}, {"a", 7, false}},
        {{"b", 5, false}, {"a", 7, false}, {"b", 3, false}},
    };
    std::size_t total = 0;
    {
        test::TempDir folder;
        CuttingWriter unlimited(SIZE_MAX);
        Journal journal(folder / "7.journal", unlimited, 3);
        ASSERT_EQ(session(journal, [] { return true; }), expected);
        total = unlimited.used();
    }
    ASSERT_GT(total, 1000u);

    for (std::size_t budget = 0; budget <= total; ++budget) {
        test::TempDir folder;
        const auto file = folder / "7.journal";
        CuttingWriter cutting(budget);
        std::size_t ended = 0;
        {
            Journal journal(file, cutting, 3);
            ended = session(journal, [&] { return !cutting.dead(); }).size() - 1;
        }
        Journal restarted(file, FileWriter::standard(), 10);
        const Content read = contentOf(restarted);
        // The step cut short either took effect whole or not at all.
        const bool asEnded = read == expected[ended];
        const bool asNext = ended + 1 < expected.size() && read == expected[ended + 1];
        ASSERT_TRUE(asEnded || asNext) << "cut after " << budget << " of " << total << " units, " << ended
                                       << " steps ended, " << read.size() << " records read";

        // The journal goes on after a torn last line: a new record is not glued to it.
        ASSERT_TRUE(restarted.add(played("c", 1)));
        Journal again(file, FileWriter::standard(), 10);
        Content more = read;
        more.emplace_back("c", 1, false);
        ASSERT_EQ(contentOf(again), more) << "cut after " << budget;
    }
}

TEST_F(JournalTest, RecordsComeBackInTheirOrderWithTheirFieldsAndFinishedOnesStayOut) {
    test::TempDir folder;
    StudyRecord first = played("v1", 12.5);
    first.covered.add(40, 42.25);
    {
        Journal journal(folder / "7.journal");
        ASSERT_TRUE(journal.add(first));
        ASSERT_TRUE(journal.add(played("v2", 3)));
        ASSERT_TRUE(journal.add(played("v3", 4)));
        ASSERT_TRUE(journal.markTried(first.recordID));
        ASSERT_TRUE(journal.remove(journal.entries()[1].record.recordID));
    }
    Journal journal(folder / "7.journal");
    ASSERT_EQ(journal.entries().size(), 2u);
    EXPECT_EQ(journal.entries()[0].record.parameters(), first.parameters());
    EXPECT_TRUE(journal.entries()[0].tried);
    EXPECT_EQ(journal.entries()[1].record.videoID, "v3");
    EXPECT_TRUE(traces.empty()) << traces.front();
}

TEST_F(JournalTest, ADamagedLineInTheMiddleIsLeftOutWithATraceAndTheRestIsRead) {
    test::TempDir folder;
    const auto file = folder / "7.journal";
    {
        Journal journal(file);
        for (const char* video : {"v1", "v2", "v3"}) ASSERT_TRUE(journal.add(played(video, 2)));
    }
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto second = bytes.find('\n') + 1;
    bytes[second + 20] ^= 0x01;  // one bit of the second record
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    Journal journal(file);
    ASSERT_EQ(journal.entries().size(), 2u);
    EXPECT_EQ(journal.entries()[0].record.videoID, "v1");
    EXPECT_EQ(journal.entries()[1].record.videoID, "v3");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0], "The study journal 7.journal has 1 unreadable line(s); they are left out");
}

TEST_F(JournalTest, BeyondTheBoundTheOlderHalfIsMergedPerVideoAndTriedRecordsAreLeftAlone) {
    test::TempDir folder;
    Journal journal(folder / "7.journal", FileWriter::standard(), 8);
    // The older half (the first 4 of 9): a tried record of v1, then v1, v2, v1.
    StudyRecord tried = played("v1", 1);
    ASSERT_TRUE(journal.add(tried));
    ASSERT_TRUE(journal.markTried(tried.recordID));
    StudyRecord untried = played("v1", 2);
    untried.covered = {};
    untried.covered.add(10, 12);
    ASSERT_TRUE(journal.add(untried));
    ASSERT_TRUE(journal.add(played("v2", 4)));
    StudyRecord third = played("v1", 8);
    third.covered = {};
    third.covered.add(11, 19);
    third.position = 19;
    third.spanEnd = 1700000900000;
    ASSERT_TRUE(journal.add(third));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(journal.add(played("v1", 100 + i)));
    ASSERT_EQ(journal.entries().size(), 8u) << "at the bound nothing merges";
    ASSERT_TRUE(journal.add(played("v1", 200)));

    const auto& entries = journal.entries();
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[0].record.recordID, tried.recordID) << "a tried record keeps its identifier";
    EXPECT_EQ(entries[0].record.playedSeconds, 1);
    const StudyRecord& merged = entries[1].record;
    EXPECT_EQ(merged.playedSeconds, 10) << "2 + 8: seconds are added, not dropped";
    ASSERT_EQ(merged.covered.ranges().size(), 1u);
    EXPECT_EQ(merged.covered.ranges()[0], std::make_pair(10.0, 19.0));
    EXPECT_EQ(merged.position, 19);
    EXPECT_EQ(merged.spanStart, untried.spanStart);
    EXPECT_EQ(merged.spanEnd, 1700000900000);
    EXPECT_NE(merged.recordID, untried.recordID) << "a merged record carries a new identifier";
    EXPECT_NE(merged.recordID, third.recordID);
    EXPECT_EQ(entries[2].record.videoID, "v2");
    EXPECT_EQ(entries[3].record.playedSeconds, 100) << "the newer half stays as it was";
    EXPECT_EQ(entries[7].record.playedSeconds, 200);

    Journal reread(folder / "7.journal", FileWriter::standard(), 8);
    ASSERT_EQ(reread.entries().size(), 8u);
    EXPECT_EQ(reread.entries()[1].record.parameters(), merged.parameters());
    EXPECT_TRUE(reread.entries()[0].tried);
}

}  // namespace
