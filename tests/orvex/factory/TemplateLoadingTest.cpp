#include <gtest/gtest.h>

#include "orvex/factory/Factory.h"
#include "orvex/factory/Template.h"
#include "orvex/ui/OrvexTestbed.h"
#include "support/TempDir.h"

namespace orvex::factory {
namespace {

TEST(TemplateName, PathUnderTheFolderWithPointsAndWithoutTheLastExtension) {
    struct Case {
        const char* url;
        const char* name;
    };
    for (const Case& c :
         {Case{"app/App.xml", "app.App"}, Case{"login/history/User.xml", "login.history.User"},
          Case{"common/courseTable/Search.xml", "common.courseTable.Search"}, Case{"a/b.c.xml", "a.b.c"},
          Case{"login\\history\\User.xml", "login.history.User"},
          Case{"mixed\\folder/File.xml", "mixed.folder.File"}, Case{"Top.xml", "Top"},
          Case{"noext/Plain", "noext.Plain"}, Case{"v1.2/Page", "v1.2.Page"}}) {
        EXPECT_EQ(Template::nameOf(c.url), c.name) << c.url;
    }
}

class TemplateLoading : public ::testing::Test {
protected:
    test::Testbed bed;
    ::test::TempDir uis;

    // Runs the loop until the load completed (or a second of real time passed).
    void load(int& completions) {
        bed.factory.setDirectory(uis.path());
        bed.factory.loadSources([&] { ++completions; });
        bed.loop.runUntil([&] { return !bed.factory.isLoading(); }, 5000);
        bed.loop.drain();
    }
};

TEST_F(TemplateLoading, DiscoversEveryFileDepthFirstAndParsesAllBeforeTheOneCallback) {
    uis.write("app/App.xml", R"(<?xml version="1.0" encoding="utf-8"?>
        <!-- the root -->
        <Document name="root" x="" y="" width="" height="" stage="1600,900"/>)");
    uis.write("login/history/User.xml", R"(<Element name="user" x="0" y="0" width="" height=""/>)");
    uis.write("login/Page.xml", R"(<Element name="page" x="0" y="0" width="" height=""/>)");
    uis.write("notes.txt", R"(<Element name="note" x="0" y="0" width="" height=""/>)");

    bool parsedAtCallback = false;
    int completions = 0;
    bed.factory.setDirectory(uis.path());
    bed.factory.loadSources([&] {
        ++completions;
        parsedAtCallback = true;
        for (const auto& t : bed.factory.templates()) parsedAtCallback = parsedAtCallback && t->source();
    });
    EXPECT_TRUE(bed.factory.isLoading());
    bed.loop.runUntil([&] { return completions > 0; }, 5000);
    bed.loop.drain();

    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(parsedAtCallback);
    EXPECT_FALSE(bed.factory.isLoading());
    std::vector<std::string> names;
    for (const auto& t : bed.factory.templates()) names.push_back(t->name());
    EXPECT_EQ(names, (std::vector<std::string>{"app.App", "login.Page", "login.history.User", "notes"}));
    ASSERT_NE(bed.factory.findTemplate("login.history.User"), nullptr);
    EXPECT_EQ(bed.factory.findTemplate("login.history.User")->URL(), "login/history/User.xml");
    EXPECT_STREQ(bed.factory.findTemplate("app.App")->source()->document_element().name(), "Document");
    EXPECT_EQ(bed.factory.findTemplate("nothing.Here"), nullptr);
}

TEST_F(TemplateLoading, AnEmptyFolderReadsNothingAndNeverCallsBack) {
    int completions = 0;
    load(completions);
    bed.loop.runFrames(3);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(bed.factory.templates().empty());
    EXPECT_FALSE(bed.factory.isLoading());
}

TEST_F(TemplateLoading, AFileThatIsNotXmlIsTracedAndTheOthersStillLoad) {
    uis.write("a/Broken.xml", "<Element name=\"broken\" x=\"0\"");
    uis.write("b/Good.xml", R"(<Element name="good" x="0" y="0" width="" height=""/>)");
    int completions = 0;
    load(completions);
    EXPECT_EQ(completions, 1);
    ASSERT_NE(bed.factory.findTemplate("a.Broken"), nullptr);
    EXPECT_EQ(bed.factory.findTemplate("a.Broken")->source(), nullptr);
    EXPECT_NE(bed.factory.findTemplate("b.Good")->source(), nullptr);
    ASSERT_EQ(bed.traces.size(), 1u);
    EXPECT_EQ(bed.traces[0].rfind("Can't parse template \"a/Broken.xml\"", 0), 0u) << bed.traces[0];

    // Instantiating it is a clear failure, not a crash.
    EXPECT_EQ(bed.make("a.Broken"), nullptr);
    EXPECT_TRUE(bed.traced("Template \"a.Broken\" is not loaded"));
}

TEST_F(TemplateLoading, ASecondLoadWhileOneRunsIsIgnored) {
    uis.write("One.xml", R"(<Element x="0" y="0" width="" height=""/>)");
    uis.write("Two.xml", R"(<Element x="0" y="0" width="" height=""/>)");
    int first = 0, second = 0;
    bed.factory.setDirectory(uis.path());
    bed.factory.loadSources([&] { ++first; });
    bed.factory.loadSources([&] { ++second; });
    bed.loop.runUntil([&] { return first > 0; }, 5000);
    bed.loop.drain();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(bed.factory.templates().size(), 2u);
}

}  // namespace
}  // namespace orvex::factory
