/*
 * Checks the ordered video list of one topic: reading it from play XML, looking videos up by ID
 * and stepping forwards and backwards with wrap-around. The lists for lookup and stepping are
 * built through the real parser from bare movie elements, so they take the same path as lesson
 * data. The last tests cover XML the parser refuses and a section row that is usable as a video.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/theater/data/VideoCollection.h"
#include "pages/theater/data/VideoPlayXml.h"

namespace lesson_data_test {
namespace {

using pages::theater::data::VideoCollection;
using pages::theater::data::VideoPlayXml;

VideoCollection collectionOf(const std::vector<std::string>& ids) {
    std::string text = "<topic>";
    for (const auto& id : ids) text += "<movie id=\"" + id + "\"/>";
    text += "</topic>";
    auto xml = VideoPlayXml::parse(text);
    EXPECT_TRUE(xml.has_value());
    VideoCollection collection;
    collection.parseVideos(xml->movies());
    return collection;
}

// Turns a null video into a visible text, so cases with no result can be compared like the others.
std::string idOf(const VideoCollection::Video& video) {
    return video ? video->ID : "<none>";
}

TEST(VideoCollectionTest, ParseVideosReadsEveryAttributeOfTheMovies) {
    // Durations lose their fraction towards zero: 100.9 gives 100 and -3.7 gives -3; abc gives 0.
    // The note, the interval and the nested exam add no video, which leaves three.
    auto xml = VideoPlayXml::parse(R"(<root status="2">
        <movie id="m1" name="Part A" duration="100.9" url1="http://h/1" url2="http://h/2" url3="http://h/3">
            <exam id="1" time="5000"/>
        </movie>
        <note/><interval/>
        <movie id="m2" duration="-3.7"/>
        <movie id="m3" duration="abc"/>
    </root>)");
    ASSERT_TRUE(xml.has_value());
    EXPECT_EQ(xml->status(), 2);
    VideoCollection collection;
    collection.parseVideos(xml->movies());
    ASSERT_EQ(collection.countVideos(), 3);
    const auto& a = *collection.videos[0];
    EXPECT_EQ(a.ID, "m1");
    EXPECT_EQ(a.name, "Part A");
    EXPECT_EQ(a.duration, 100);
    EXPECT_EQ(a.URL1, "http://h/1");
    EXPECT_EQ(a.URL2, "http://h/2");
    EXPECT_EQ(a.URL3, "http://h/3");
    EXPECT_EQ(collection.videos[1]->name, "");
    EXPECT_EQ(collection.videos[1]->duration, -3);
    EXPECT_EQ(collection.videos[2]->duration, 0);
    EXPECT_TRUE(collection.isExpended());

    collection.parseVideos({});
    EXPECT_FALSE(collection.isExpended());
    EXPECT_EQ(collection.getFirstVideo(), nullptr);
}

TEST(VideoCollectionTest, DuplicateIDsFindTheFirstButIndexTheLast) {
    // A stands at 0 and 2. findVideo() stops at 0, while indexOfVideo() gives 2, and stepping
    // starts from there: next is C at 3, previous is B at 1.
    auto collection = collectionOf({"A", "B", "A", "C"});
    EXPECT_EQ(collection.findVideo("A"), collection.videos[0]);
    EXPECT_EQ(collection.indexOfVideo("A"), 2);
    EXPECT_EQ(idOf(collection.findNextVideo("A")), "C");
    EXPECT_EQ(idOf(collection.findPrevVideo("A")), "B");
    EXPECT_EQ(collection.findVideo("D"), nullptr);
    EXPECT_EQ(collection.indexOfVideo("D"), -1);
}

TEST(VideoCollectionTest, NavigationWrapsAtBothEnds) {
    struct Case {
        std::vector<std::string> videos;
        std::string id;
        std::string next, prev;
        bool last;
    };
    // An unknown ID such as X steps forward to A, the first, and back to C, the last. A single
    // video is its own neighbour on both sides.
    const Case cases[] = {
        {{"A", "B", "C"}, "A", "B", "C", false},
        {{"A", "B", "C"}, "B", "C", "A", false},
        {{"A", "B", "C"}, "C", "A", "B", true},
        {{"A", "B", "C"}, "X", "A", "C", false},  // not in the list
        {{"A"}, "A", "A", "A", true},
        {{}, "A", "<none>", "<none>", true},  // an empty list is at its end
    };
    for (const auto& c : cases) {
        auto collection = collectionOf(c.videos);
        SCOPED_TRACE(c.id + " of " + std::to_string(c.videos.size()) + " videos");
        EXPECT_EQ(idOf(collection.findNextVideo(c.id)), c.next);
        EXPECT_EQ(idOf(collection.findPrevVideo(c.id)), c.prev);
        EXPECT_EQ(collection.isLastVideo(c.id), c.last);
    }
}

TEST(VideoCollectionTest, PlayXmlThatIsNotWellFormedGivesNothing) {
    // Refused are empty or bare text, an unclosed element, a second root, text outside the root,
    // and an attribute given twice, on the root or on a nested element.
    for (const char* text :
         {"", "plain text", "<a><movie id=\"1\"></a>", "<a/><b/>", "<a id=\"1\" id=\"2\"/>", "text<a/>",
          "<a/>text", "<a><b x=\"1\" y=\"2\" x=\"3\"/></a>"})
        EXPECT_FALSE(VideoPlayXml::parse(text).has_value()) << text;
}

}  // namespace
}  // namespace lesson_data_test

#include "pages/theater/chapter/table/SectionData.h"

namespace lesson_data_test {
namespace {

TEST(VideoCollectionTest, SectionDataCarriesTheVideoWithItsTopicAndIndent) {
    pages::theater::chapter::table::SectionData section(24.5, 7, "m1", "Part A", 90, "u1", "u2", "u3");
    // Binding the row to a _VideoData reference shows it can be passed where a video is expected.
    const pages::theater::data::_VideoData& video = section;
    EXPECT_EQ(section.x(), 24.5);
    EXPECT_EQ(video.topic(), 7);
    EXPECT_EQ(video.ID(), "m1");
    EXPECT_EQ(video.name(), "Part A");
    EXPECT_EQ(video.duration(), 90);
    EXPECT_EQ(video.URL1() + video.URL2() + video.URL3(), "u1u2u3");
}

}  // namespace
}  // namespace lesson_data_test
