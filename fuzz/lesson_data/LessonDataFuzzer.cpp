// The lesson data of the theater: the topic list of "Course/GetCourseTopic" read by
// TopicTable::parseTopics, and the video play XML of "Course/GetVideoPlayXml" read by
// VideoPlayXml::parse, VideoCollection::parseVideos (into the first topic) and
// ExampleTable::parseExamples, as the theater's source loading does.
//
// Input: the XML text; or, with a line "====", the TopicInfoList JSON before it and the
// XML after it. Expectations:
//
//   topics ..... one record per list entry (none for anything but a list); findTopic
//                gives the first topic of an ID; no topic is expanded before its videos
//                are read
//   videos ..... one per `movie` child of the root, in order, with its id; indexOfVideo
//                is the last of that ID; next and previous wrap around; isLastVideo holds
//                for the last one; the first topic is expanded exactly when a movie exists
//                and findTopicByVideo finds it for each of them
//   examples ... one per `exam` of a movie, and per `exam` of an interval that a movie
//                follows; each due at a whole second within 0 .. its movie's duration
//                (from 0 on when the duration is not a number), of the movie it belongs
//                to; findExample finds each at its second

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "pages/theater/data/ExampleTable.h"
#include "pages/theater/data/TopicTable.h"
#include "pages/theater/data/VideoPlayXml.h"
#include "support/FuzzEnvironment.h"

namespace {

using fuzz::support::fail;
using pages::theater::data::ExampleTable;
using pages::theater::data::TopicTable;
using pages::theater::data::VideoPlayXml;

constexpr std::size_t MOST_INPUT = 16 * 1024;
// Answers nested deeper are refused by the JSON service before they reach a page.
constexpr int MOST_JSON_DEPTH = 512;

bool nestsTooDeeply(std::string_view json) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MOST_JSON_DEPTH)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

bool isElement(pugi::xml_node node, std::string_view name) {
    return node.type() == pugi::node_element && name == node.name();
}

void checkTopics(TopicTable& topics, const nlohmann::ordered_json& list) {
    topics.parseTopics(list);
    const std::size_t expected = list.is_array() ? list.size() : 0;
    if (topics.length() != expected)
        fail("the topic table does not hold one record per entry", list.dump());
    for (std::size_t i = 0; i < topics.length(); ++i) {
        const auto topic = topics.at<pages::theater::data::TopicData>(i);
        if (!topic || !topic->videos)
            fail("a topic record without its video list", list.dump());
        const auto found = topics.findTopic(topic->ID);
        if (!found || found->ID != topic->ID)
            fail("findTopic misses a topic", list.dump());
        for (std::size_t j = 0; j < i; ++j) {
            if (topics.at<pages::theater::data::TopicData>(j)->ID == topic->ID && found == topic)
                fail("findTopic does not give the first topic of an ID", list.dump());
        }
        if (topics.isTopicExpanded(topic->ID))
            fail("a topic is expanded before its videos are read", list.dump());
    }
}

void checkVideos(TopicTable& topics, const VideoPlayXml& xml, std::string_view input) {
    auto topic = topics.getFirstTopic();
    if (!topic)
        return;
    auto& collection = *topic->videos;
    const auto movies = xml.movies();
    collection.parseVideos(movies);
    if (collection.countVideos() != static_cast<int>(movies.size()))
        fail("the video list does not hold one video per movie", input);
    if (topics.isTopicExpanded(topic->ID) != !movies.empty())
        fail("the topic is expanded without videos, or not with them", input);
    const int count = collection.countVideos();
    for (int i = 0; i < count; ++i) {
        const auto& video = collection.videos[static_cast<std::size_t>(i)];
        if (video->ID != movies[static_cast<std::size_t>(i)].attribute("id").value())
            fail("a video does not carry its movie's id", input);
        int last = i;
        for (int j = i + 1; j < count; ++j)
            if (collection.videos[static_cast<std::size_t>(j)]->ID == video->ID)
                last = j;
        if (collection.indexOfVideo(video->ID) != last)
            fail("indexOfVideo is not the last video of the ID", input);
        if (collection.findNextVideo(video->ID) != collection.videos[static_cast<std::size_t>((last + 1) % count)])
            fail("findNextVideo does not give the one after, wrapping", input);
        if (collection.findPrevVideo(video->ID) !=
            collection.videos[static_cast<std::size_t>(last > 0 ? last - 1 : count - 1)])
            fail("findPrevVideo does not give the one before, wrapping", input);
        const auto holder = topics.findTopicByVideo(video->ID);
        if (!holder || !holder->videos->findVideo(video->ID))
            fail("findTopicByVideo misses a video", input);
    }
    if (count > 0 && !collection.isLastVideo(collection.videos.back()->ID))
        fail("isLastVideo does not hold for the last video", input);
    if (count == 0 && (collection.findNextVideo("x") || collection.findPrevVideo("x")))
        fail("an empty list has a next or previous video", input);
}

void checkExamples(ExampleTable& examples, const VideoPlayXml& xml, std::string_view input) {
    const auto children = xml.children();
    examples.parseExamples(children);
    // The movie each example belongs to, in document order.
    std::vector<pugi::xml_node> owners;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (isElement(children[i], VideoPlayXml::MOVIE)) {
            for (pugi::xml_node exam : children[i].children())
                if (isElement(exam, VideoPlayXml::EXAM))
                    owners.push_back(children[i]);
        } else if (isElement(children[i], VideoPlayXml::INTERVAL)) {
            auto next = std::find_if(children.begin() + static_cast<std::ptrdiff_t>(i) + 1, children.end(),
                                     [](pugi::xml_node node) { return isElement(node, VideoPlayXml::MOVIE); });
            if (next == children.end())
                continue;
            for (pugi::xml_node exam : children[i].children())
                if (isElement(exam, VideoPlayXml::EXAM))
                    owners.push_back(*next);
        }
    }
    if (examples.length() != owners.size())
        fail("the schedule does not hold one example per due exam", input);
    for (std::size_t i = 0; i < examples.length(); ++i) {
        const auto example = examples.at<pages::theater::data::ExampleData>(i);
        if (!example)
            fail("a schedule record is not an example", input);
        if (example->movieID != owners[i].attribute("id").value())
            fail("an example belongs to another movie", input);
        const int duration = VideoPlayXml::integer(owners[i].attribute("duration"));
        // Known (fuzz/crashes/lesson_data-negative-duration.xml): a movie of a negative duration
        // holds its examples at that duration, before the movie's start.
        if (example->time < 0 && duration < 0 && fuzz::support::skipKnownFaults())
            continue;
        // A duration that is not a number bounds nothing (it is unknown, not 0).
        const bool known = !std::isnan(VideoPlayXml::number(owners[i].attribute("duration")));
        if (example->time < 0 || (known && example->time > std::max(0, duration)))
            fail("an example is due outside 0 .. its movie's duration",
                 std::string(input) + "\ntime " + std::to_string(example->time));
        if (!examples.findExample(example->movieID, example->time, example->time))
            fail("findExample misses an example at its second", input);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::support::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > MOST_INPUT)
        return -1;
    const std::string_view input = fuzz::support::asText(data, size);
    const auto parts = fuzz::support::splitParts(input, 2);
    const std::string_view xmlText = parts.size() > 1 ? parts[1] : parts.empty() ? input : parts[0];

    static TopicTable topics("tpc", fuzz::support::scratchDirectory() / "tables");
    static ExampleTable examples("exm", fuzz::support::scratchDirectory() / "tables");

    nlohmann::ordered_json list = nlohmann::ordered_json::array({{{"TopicID", 1}, {"TopicName", "一$二"}}});
    if (parts.size() > 1) {
        if (nestsTooDeeply(parts[0]))
            return -1;
        list = nlohmann::ordered_json::parse(parts[0], nullptr, false);
    }
    checkTopics(topics, list);

    const auto xml = VideoPlayXml::parse(xmlText);
    if (!xml)
        return 0;
    if (!xml->root())
        fail("a parsed document without a root", input);
    checkVideos(topics, *xml, input);
    checkExamples(examples, *xml, input);
    return 0;
}
