/*
 * Checks how spreadDueEntries divides due entries between today's list and postponements under a
 * daily cap. The small cases compare both lists with results worked out by hand, order included.
 * The last case uses 200 generated entries, so it applies the moves to a map of days and checks
 * the rules instead: no day above the cap, moves only to later days, the most overdue kept for
 * today.
 */
#include "notebook/DailyLoad.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace server::notebook {
namespace {

using Ids = std::vector<std::int64_t>;
using Moves = std::vector<Postponement>;

TEST(DailyLoadTest, WithinTheCapEverythingDueIsTodayMostOverdueFirst) {
    // An entry is its id and due day; then come today and the cap. Entry 3 is due on day 101, so
    // it is neither listed nor postponed.
    DailyLoad load = spreadDueEntries({{1, 100}, {2, 97}, {3, 101}, {4, 99}}, 100, 15);
    EXPECT_EQ(load.today, (Ids{2, 4, 1}));
    EXPECT_TRUE(load.postponed.empty());
}

TEST(DailyLoadTest, EntriesBeyondTheCapMoveToTheNextDaysThatHaveRoom) {
    // Days 100 and 101 take three each; day 101's own two entries make room for one of day 100's.
    std::vector<DueEntry> entries{{1, 97},  {2, 99},  {3, 100}, {4, 100},
                                  {5, 101}, {6, 101}, {7, 102}, {8, 105}};
    DailyLoad three = spreadDueEntries(entries, 100, 3);
    EXPECT_EQ(three.today, (Ids{1, 2, 3}));
    EXPECT_EQ(three.postponed, (Moves{{4, 100, 101}}));

    // With two a day the overflow runs on to day 103; day 105 still has room.
    DailyLoad two = spreadDueEntries(entries, 100, 2);
    EXPECT_EQ(two.today, (Ids{1, 2}));
    // Entries 3 and 4 fill day 101 ahead of its own 5 and 6, which fill day 102 and push 7 on to
    // 103. Each move names the day the entry was due.
    EXPECT_EQ(two.postponed,
              (Moves{{3, 100, 101}, {4, 100, 101}, {5, 101, 102}, {6, 101, 102}, {7, 102, 103}}));
}

TEST(DailyLoadTest, WithinADayTheOlderEntryComesFirst) {
    // Entry 5 is a day overdue and goes first; the ties on day 50 then follow their ids, not the
    // input order.
    DailyLoad load = spreadDueEntries({{9, 50}, {3, 50}, {7, 50}, {5, 49}}, 50, 2);
    EXPECT_EQ(load.today, (Ids{5, 3}));
    EXPECT_EQ(load.postponed, (Moves{{7, 50, 51}, {9, 50, 51}}));
}

TEST(DailyLoadTest, NoCapPutsEverythingDueIntoToday) {
    std::vector<DueEntry> entries;
    for (int i = 0; i < 60; ++i) {
        entries.push_back({i + 1, 90 + i % 7});
    }
    entries.push_back({99, 101});
    // A cap of 0 means no limit. Entry 99 is due tomorrow, so 60 of the 61 are listed.
    DailyLoad load = spreadDueEntries(entries, 100, 0);
    EXPECT_EQ(load.today.size(), 60u);
    EXPECT_TRUE(load.postponed.empty());
    EXPECT_TRUE(spreadDueEntries({}, 100, 15).today.empty());
}

TEST(DailyLoadTest, APileAfterAHolidayNeverPutsADayOverTheCap) {
    // Sixty entries piled up over a skipped week, and the pupil's schedule beyond it.
    std::mt19937 random(7);
    std::vector<DueEntry> entries;
    for (int i = 0; i < 200; ++i) {
        std::int64_t due = i < 60 ? 93 + int(random() % 8) : 100 + int(random() % 30);
        // Ids run from 1 in input order, so the checks below find an entry at its id minus one.
        entries.push_back({i + 1, due});
    }
    const int cap = 15;
    DailyLoad load = spreadDueEntries(entries, 100, cap);

    std::map<std::int64_t, std::int64_t> dayOf;
    for (const DueEntry& entry : entries) {
        // An overdue entry counts towards day 100, where it would be practised if it were not
        // moved.
        dayOf[entry.entryId] = std::max<std::int64_t>(entry.dueDay, 100);
    }
    for (const Postponement& move : load.postponed) {
        EXPECT_EQ(move.fromDay, entries[std::size_t(move.entryId - 1)].dueDay);
        EXPECT_GT(move.toDay, std::max<std::int64_t>(move.fromDay, 100));
        dayOf[move.entryId] = move.toDay;
    }
    std::map<std::int64_t, int> perDay;
    for (auto [id, day] : dayOf) {
        ++perDay[day];
    }
    for (auto [day, count] : perDay) {
        EXPECT_LE(count, cap) << day;
    }
    // At least the first 60 entries are due by day 100, so today must be exactly full.
    ASSERT_EQ(load.today.size(), std::size_t(cap));
    EXPECT_EQ(perDay[100], cap);
    // Today's list is the most overdue fifteen.
    std::vector<std::int64_t> overdue;
    for (const DueEntry& entry : entries) {
        overdue.push_back(entry.dueDay);
    }
    std::sort(overdue.begin(), overdue.end());
    for (std::size_t i = 0; i < load.today.size(); ++i) {
        // Due days are compared rather than ids, since several entries share a day.
        EXPECT_EQ(entries[std::size_t(load.today[i] - 1)].dueDay, overdue[i]) << i;
    }
}

}  // namespace
}  // namespace server::notebook
