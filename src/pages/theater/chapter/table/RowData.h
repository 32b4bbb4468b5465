#pragma once
// The data of the chapter table's rows, one object per row: the clipping table hands it
// to the row's template as its creation data. Section rows carry a SectionData.

#include <string>

namespace pages::theater::chapter::table {

// A topic of the course ("theater.chapter.Topic").
struct TopicRow {
    int ID = 0;              // TopicID
    double x = 0;            // indentation: depth x 23
    std::string name;        // the last segment of the topic name
    std::string path;        // CourseName + "$" + the full TopicName
    int totalTime = 0;       // seconds; 0 while the topic is still being made
    int studyTime = 0;       // seconds
    std::string picture;     // the course's CoursePicture

    bool isPlayable() const { return totalTime > 0; }
};

// A folder of topics ("theater.chapter.SimpleTopic").
struct FolderRow {
    double x = 0;
    std::string name;
};

// The after-class challenge of an unfolded topic ("theater.chapter.Exercise").
struct ChallengeRow {
    double x = 0;  // the topic row's x + 20
    int ID = 0;    // the topic's ID
    int topic = 0;  // the topic's ID too: the rows of a topic are found by it
};

}  // namespace pages::theater::chapter::table
