#pragma once
// The chapter list's topic tree: a root folder for the course, each topic filed under
// the folders its "$"-separated name gives (Folder), then one row per node, depth first,
// each node before its children, the root left out.
//
//   topic row ... "theater.chapter.Topic", a TopicRow: x = depth x 23, the last name
//                 segment, path = CourseName "$" TopicName, the topic's times, CoursePicture
//   folder row .. "theater.chapter.SimpleTopic", a FolderRow: x = depth x 23, the segment
//
// A folder stands where its first topic stands; building again replaces every row.

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "pages/theater/chapter/table/Folder.h"
#include "pages/theater/chapter/table/SectionCreator.h"

namespace pages::theater::chapter::table {

class TopicCreator : public SectionCreator {
public:
    using Json = nlohmann::ordered_json;

    static constexpr int DEPTH_INDENT = 23;
    static constexpr std::string_view TOPIC_TEMPLATE = "theater.chapter.Topic";
    static constexpr std::string_view FOLDER_TEMPLATE = "theater.chapter.SimpleTopic";

    // detail: Data of "Course/GetCourseDetail"; topics: TopicInfoList of "Course/GetCourseTopic".
    void createTopics(const Json& detail, const Json& topics);

    // The tree of a course (no rows made).
    static std::unique_ptr<Folder> createFolder(const Json& detail, const Json& topics);

protected:
    TopicCreator() = default;

private:
    void addTopics(const Folder& root);
};

}  // namespace pages::theater::chapter::table
