// A task's ratio text, what it tells its view, and the file names of its videos.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pages/download/loadTask/DownloadBed.h"
#include "pages/download/loadTask/FileLoader.h"
#include "pages/download/loadTask/LoadingTask.h"
#include "pages/download/loadTask/Video.h"
#include "support/Mp4Bytes.h"
#include "support/TempDir.h"

namespace {

using download_test::View;
using pages::download::loadTask::FileLoader;
using pages::download::loadTask::LoadingTask;
using pages::download::loadTask::Video;

// The arguments of LoadingTask::ratioText() in their order: the share of the video under way, how
// many videos are complete, how many there are. Then the text expected.
struct Ratio {
    double ratio;
    int loaded;
    int count;
    const char* text;
};

TEST(LoadingTaskRatio, TextHasOneDecimalTruncatedAndFourCharacters) {
    // Worked for 0.06 with 1 of 20: 1000 * 1.06 / 20 = 53, so v = 5.3 and the text is "05.3". From
    // 1 to below 10 the zero goes in front, below 1 it goes behind ("0.30"). A ratio of 1 belongs
    // to a video already counted as loaded: adding it again would turn 1 of 4 into 50.0. NaN and
    // negative ratios add nothing.
    const std::vector<Ratio> cases = {
        {0.5, 1, 4, "37.5"},     // int(1000 * 1.5 / 4) / 10
        {0.002, 0, 3, "00.0"},   // v = 0
        {0.01, 0, 3, "0.30"},    // v = 0.3: two significant digits
        {0.015, 0, 1, "01.5"},   //
        {0.06, 1, 20, "05.3"},   // v = 5.3
        {0.05, 0, 1, "05.0"},    // v = 5
        {0.456, 0, 1, "45.6"},   //
        {0.1, 0, 1, "10.0"},     //
        {0.9999, 0, 1, "99.9"},  // truncated, never rounded up
        {1, 4, 4, "100"},        // a ratio of 1 counts only the loaded videos
        {1, 1, 4, "25.0"},       //
        {0, 0, 0, "00.0"},       // no video
        {std::numeric_limits<double>::quiet_NaN(), 2, 4, "50.0"},
        {-0.5, 0, 2, "00.0"},
    };
    for (const Ratio& c : cases)
        EXPECT_EQ(LoadingTask::ratioText(c.ratio, c.loaded, c.count), c.text)
            << c.ratio << " with " << c.loaded << " of " << c.count;
}

// A loader of a storage folder of its own, whose "videos/" holds the files of the videos
// that the tests make complete.
struct Storage {
    // The body runs after both members are built, so the files appear in videos/ when the loader
    // already exists. The folder has to stay declared first, since the loader is built from its
    // path.
    explicit Storage(std::initializer_list<const char*> files) {
        for (const char* file : files) folder.write(std::string("videos/") + file, test::mp4Bytes(file, 100));
    }
    test::TempDir folder;
    FileLoader loader{folder.path()};
};

TEST(LoadingTaskView, AttachTellsAtOnceEarseResetsAndDetachForgets) {
    Storage stored{"a.mp4"};
    LoadingTask task({}, 1, 2, "C$T", "p", 5, &stored.loader);
    task.addVideo("http://h/a.mp4", Video::LOADED);
    task.addVideo("http://h/b.mp4", Video::READY);
    // a.mp4 is marked as loaded and has its file in videos/, b.mp4 is still to come, so the task
    // is READY with one of two: the 50.0 that the first view hears.
    task.checkLoaded();
    ASSERT_EQ(task.status(), LoadingTask::READY);

    View first;
    View second;
    task.attachTarget(&first);
    EXPECT_EQ(first.told, std::vector<std::string>{"0 50.0"});
    task.attachTarget(&second);  // at most one view
    // A view that is let go late must not cut off the one that took its place.
    task.detachTarget(&first);   // not the view: no change
    EXPECT_EQ(task.target(), &second);

    task.earse();
    // Zero although one video is complete: the text is for the view only, and the count below
    // stays 1.
    EXPECT_EQ(second.last(), "0 00.0");
    EXPECT_EQ(task.status(), LoadingTask::READY);
    EXPECT_EQ(task.countLoaded(), 1) << "earse only resets the view";

    task.detachTarget(&second);
    EXPECT_EQ(task.target(), nullptr);
    task.earse();
    // The text at attaching and the one of the first earse(). The second earse() came after the
    // detach and added nothing.
    EXPECT_EQ(second.told.size(), 2u);
}

TEST(LoadingTaskView, ViewThatWentAwayIsNotTold) {
    LoadingTask task({}, 1, 2, "C$T", "p", 5);
    {
        // The inner block ends the view while the task lives on, without a call to detachTarget().
        View view;
        task.attachTarget(&view);
    }
    // The end of the view has to clear the task's pointer, or the earse() below would reach a
    // destroyed object.
    EXPECT_EQ(task.target(), nullptr);
    task.earse();  // nothing to tell, nothing breaks
}

TEST(LoadingTaskView, ToggleOfCompleteTaskDoesNothing) {
    Storage stored{"a.mp4"};
    LoadingTask task({}, 1, 2, "C$T", "p", 5, &stored.loader);
    task.addVideo("http://h/a.mp4", Video::LOADED);
    task.checkLoaded();
    View view;
    task.attachTarget(&view);
    task.toggle();
    task.load();
    EXPECT_EQ(task.status(), LoadingTask::LOADED);
    // Only the text from attaching. Neither toggle() nor load() started, queued or reported
    // anything.
    EXPECT_EQ(view.told, std::vector<std::string>{"3 100"});
}

TEST(LoadingTaskSave, TimeBeyond32BitsAndEscapesSurviveTheSavedForm) {
    // 99999999999 is above 4294967295, the largest number 32 bits hold, and would come out changed
    // if it passed through such a type.
    LoadingTask task({}, 7, 8, "数学$第一单元$1 & <2>", "http://h/p.png?a=1&b=\"2\"", 99999999999);
    task.addVideo("http://h/a.mp4?x=1&y=2", Video::LOADED);
    task.addVideo("http://h/b.mp4", Video::READY);
    // "&", "<" and the double quote are escaped, while ">" may stand as it is in an attribute. The
    // whole text is compared, so the order of the attributes counts too.
    EXPECT_EQ(
        task.toXML(),
        "<task courseid=\"7\" topicid=\"8\" path=\"数学$第一单元$1 &amp; &lt;2>\" "
        "picture=\"http://h/p.png?a=1&amp;b=&quot;2&quot;\" time=\"99999999999\"><ignore/>"
        "<video url=\"http://h/a.mp4?x=1&amp;y=2\" status=\"3\"/><video url=\"http://h/b.mp4\" status=\"0\"/>"
        "</task>");
}

struct Name {
    const char* URL;
    const char* name;  // "" : a derived name, checked by its form
};

TEST(VideoName, LastPathSegmentMadeSafeInsideTheFolder) {
    const std::vector<Name> cases = {
        {"http://h/v/第一节.mp4", "第一节.mp4"},
        {"video.mp4", "video.mp4"},  // no "/": the whole address
        {"http://h/../../x", "x"},
        {"http://h/a%2F..%2Fb", "a%2F..%2Fb"},  // one name: "%2F" is no separator here
        {"http://h/v.mp4?next=/../../etc/passwd#/x", "v.mp4"},
        {"http://h/a\\..\\..\\b.mp4", "a_.._.._b.mp4"},
        {"C:\\Windows\\x.mp4", "C__Windows_x.mp4"},
        {"http://h/c:x.mp4", "c_x.mp4"},
        {"http://h/a\tb\x01.mp4", "a_b_.mp4"},
        {"http://h/what?.mp4", "what"},
        {"http://h/name.", "name"},
        {"http://h/", ""},
        {"http://h/v/..", ""},
        {"http://h/v/...", ""},
        {"http://h/CON.mp4", ""},
        {"http://h/lpt1", ""},
        {"", ""},
    };
    for (const Name& c : cases) {
        const std::string name = Video::nameOf(c.URL);
        // An empty name in the table stands for an address whose last segment cannot be used:
        // empty, only dots, or a device name of Windows such as CON or lpt1.
        if (*c.name) {
            EXPECT_EQ(name, c.name) << c.URL;
            continue;
        }
        EXPECT_TRUE(name.starts_with("video-")) << c.URL << " gives " << name;
        EXPECT_EQ(name.find_first_of("/\\:"), std::string::npos) << c.URL;
        EXPECT_EQ(Video::nameOf(c.URL), name) << "the same address, the same name";
    }
    // "video-" is 6 characters and 16 more follow it, so the extension starts at 22.
    EXPECT_EQ(Video::nameOf("http://h/CON.mp4").substr(22), ".mp4") << "the extension stays";
    // The last segment is empty in both, so the derived name has to depend on the rest of the
    // address. Otherwise the two videos would share one file.
    EXPECT_NE(Video::nameOf("http://h/a/"), Video::nameOf("http://h/b/"));

    // 300 characters are more than the 255 bytes that common file systems allow for a name, so a
    // derived one has to replace it.
    const std::string longName(300, 'n');
    const std::string derived = Video::nameOf("http://h/" + longName + ".mp4");
    EXPECT_TRUE(derived.starts_with("video-") && derived.ends_with(".mp4")) << derived;
}

}  // namespace
