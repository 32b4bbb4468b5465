/*
 * Checks how a lesson's play XML becomes a flat table of timed questions and how that table is
 * searched. parse() turns text into XML and hands the root's children to the table, which replaces
 * its rows; schedule() then gives the rows as short strings that can be compared in one go. Times
 * arrive in milliseconds and are stored as whole seconds. The current example is held apart from
 * the rows, so it survives a new parse until it is cleared or the table is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/data/cache/TempFolder.h"
#include "pages/theater/data/ExampleTable.h"
#include "pages/theater/data/VideoPlayXml.h"

namespace lesson_data_test {
namespace {

using pages::theater::data::ExampleTable;
using pages::theater::data::VideoPlayXml;

class ExampleTableTest : public ::testing::Test {
protected:
    // Text that does not parse ends this helper before the table is touched, so the rows of the
    // previous call would remain.
    void parse(const std::string& text) {
        auto xml = VideoPlayXml::parse(text);
        ASSERT_TRUE(xml.has_value()) << text;
        table.parseExamples(xml->children());
    }
    // "movie:question@time" of every record, in table order.
    std::vector<std::string> schedule() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < table.length(); ++i) {
            auto e = table.at<pages::theater::data::ExampleData>(i);
            out.push_back(e->movieID + ":" + std::to_string(e->questionID) + "@" + std::to_string(e->time));
        }
        return out;
    }

    tests::TempFolder folder;
    ExampleTable table{ExampleTable::NAME, folder.path()};
};

TEST_F(ExampleTableTest, ExamTimesAreWholeSecondsHeldToTheMoviesDuration) {
    struct Case {
        const char* time;  // nullptr: no attribute
        int seconds;
    };
    // Milliseconds are cut to whole seconds and kept between 0 and the 100.5 s duration: 1999
    // gives 1, -1500 gives 0, 12000.7 gives 12. 150000 is held to 100, and 1e9 is read with its
    // exponent and capped as well. A missing, empty or non-numeric time counts as 0.
    const Case cases[] = {{"1999", 1},     {"-1500", 0},    {nullptr, 0},    {"", 0},     {"abc", 0},
                          {"100600", 100}, {"150000", 100}, {"12000.7", 12}, {"1e9", 100}};
    for (const auto& c : cases) {
        std::string exam =
            c.time ? std::string("<exam id=\"3\" time=\"") + c.time + "\"/>" : "<exam id=\"3\"/>";
        parse("<r><movie id=\"m\" duration=\"100.5\">" + exam + "</movie></r>");
        ASSERT_EQ(table.length(), 1u) << exam;
        EXPECT_EQ(table.at<pages::theater::data::ExampleData>(0)->time, c.seconds) << exam;
    }
    // Nothing is due before a movie starts, whatever its duration says.
    parse(
        R"(<r><movie id="m" duration="-5"><exam id="3" time="3000"/><exam id="4" time="-3000"/></movie></r>)");
    // With a duration of -5 the lower bound wins over the upper one, so 3000 ms lands on 0, not on
    // -5.
    EXPECT_EQ(schedule(), (std::vector<std::string>{"m:3@0", "m:4@0"}));
    // A duration that is not a number bounds nothing; a missing one is 0.
    parse(
        R"(<r><movie id="m" duration="long"><exam id="3" time="3000"/></movie><movie id="n"><exam id="4" time="3000"/></movie></r>)");
    // 3000 ms stays 3 under the unreadable duration but is held to 0 in n, which has no duration.
    EXPECT_EQ(schedule(), (std::vector<std::string>{"m:3@3", "n:4@0"}));
}

TEST_F(ExampleTableTest, IntervalsAreDueAtTheStartOfTheNextMovieInDocumentOrder) {
    // Interval questions lose their own time: 9000 on question 1 becomes 0 on m1. They come before
    // the movie's own rows. The exam under other is ignored, note is skipped, and the id x reads
    // as 0, giving m1:0@30.
    parse(R"(<r>
        <interval><exam id="1" time="9000"/><exam id="2"/></interval>
        <other><exam id="99"/></other>
        <movie id="m1" duration="60"><exam id="3" time="20000"/><note/><exam id="x" time="30000"/></movie>
        <interval><exam id="4" time="5000"/></interval>
        <movie id="m2" duration="60"><exam id="5" time="1000"/></movie>
        <interval><exam id="6"/></interval>
    </r>)");
    // The last interval has no movie after it: its example is dropped.
    EXPECT_EQ(schedule(),
              (std::vector<std::string>{"m1:1@0", "m1:2@0", "m1:3@20", "m1:0@30", "m2:4@0", "m2:5@1"}));
}

TEST_F(ExampleTableTest, FindExampleIncludesBothEndsOfTheRange) {
    parse(R"(<r><movie id="m" duration="60"><exam id="1" time="12000"/></movie>
                <movie id="n" duration="60"><exam id="2" time="12000"/></movie></r>)");
    ASSERT_NE(table.findExample("m", 11.8, 12.04), nullptr);
    EXPECT_EQ(table.findExample("m", 11.8, 12.04)->questionID, 1);
    EXPECT_NE(table.findExample("m", 12, 12.3), nullptr);
    EXPECT_EQ(table.findExample("m", 12.04, 12.3), nullptr);
    EXPECT_EQ(table.findExample("m", 11, 11.99), nullptr);
    EXPECT_EQ(table.findExample("n", 12, 12)->questionID, 2);
    EXPECT_EQ(table.findExample("other", 0, 100), nullptr);
}

TEST_F(ExampleTableTest, GatherExamplesGivesOneMoviesExamplesInTableOrder) {
    parse(R"(<r><movie id="m" duration="60"><exam id="1" time="9000"/></movie>
                <interval><exam id="2"/></interval>
                <movie id="n" duration="60"><exam id="3" time="1000"/></movie>
                <movie id="m" duration="60"><exam id="4" time="2000"/></movie></r>)");
    auto gathered = table.gatherExamples("m");
    ASSERT_EQ(gathered.size(), 2u);
    EXPECT_EQ(gathered[0]->questionID, 1);
    EXPECT_EQ(gathered[1]->questionID, 4);
    // Question 2 from the interval belongs to n, the next movie, beside n's own question 3.
    EXPECT_EQ(table.gatherExamples("n").size(), 2u);
    EXPECT_TRUE(table.gatherExamples("z").empty());
}

TEST_F(ExampleTableTest, TheCurrentExampleOutlivesARebuild) {
    parse(R"(<r><movie id="m" duration="60"><exam id="1" time="9000"/></movie></r>)");
    table.setCurrentExample(table.findExample("m", 9, 9));
    // This XML has a movie without exams, so the table becomes empty while the current example
    // keeps its object.
    parse(R"(<r><movie id="k" duration="60"/></r>)");
    EXPECT_EQ(table.length(), 0u);
    ASSERT_NE(table.getCurrentExample(), nullptr);
    EXPECT_EQ(table.getCurrentExample()->questionID, 1);
    table.clearCurrentExample();
    EXPECT_EQ(table.getCurrentExample(), nullptr);

    table.setCurrentExample(std::make_shared<pages::theater::data::ExampleData>());
    table.destroy();
    EXPECT_EQ(table.getCurrentExample(), nullptr);
}

}  // namespace
}  // namespace lesson_data_test
