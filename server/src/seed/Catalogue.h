#pragma once

#include <string>
#include <vector>

#include "store/ExerciseOption.h"

namespace server::seed {

// A catalogue to seed, as plain data: courses with their topics, videos, worked examples and
// challenge questions, and the demo pupil's history. The seed turns it into database rows and media.
struct Catalogue {
    struct Question {
        std::string typeText;                        // "单选题", "多选题", "填空题", ...
        std::string levelText;                       // "简单", "中等", "较难"
        std::string text;                            // the question, as printed on its picture
        std::vector<std::string> choices;            // printed under the question ("A. 68"), may be empty
        std::vector<store::ExerciseOption> options;  // the answer row: letters and which are right
        std::string key;                             // printed on the key picture
        std::string explanation;                     // printed on the explanation picture
    };
    struct Example {
        int video = 0;                   // index of the video it belongs to
        int percent = 50;                // moment within the video; negative: in the pause before the video
        std::vector<std::string> pages;  // one text per picture page (one to three)
        bool withoutPicture = false;     // served with an empty picture address, no page drawn
    };
    struct Video {
        std::string name;
        int seconds = 20;
    };
    struct Topic {
        std::string name;           // "$" separates folder levels
        std::vector<Video> videos;  // none: the topic is still being made
        std::vector<Example> examples;
        std::vector<Question> questions;
    };
    struct Course {
        std::string name;
        std::string version;
        int grade = 0;
        std::string gradeName;
        int subject = 0;
        std::string subjectName;
        std::string teacher;
        int semester = 0;
        int planHours = 10;
        int star = 3;
        std::string colour;  // background of its cover and videos, "0xRRGGBB"
        std::vector<Topic> topics;
    };
    struct Study {
        int course = 0;  // indices into courses and their topics
        int topic = 0;
        int seconds = 0;
        int visits = 0;
    };
    struct NotebookEntry {
        int course = 0;
        int topic = 0;
        int question = 0;
        int createdDaysAgo = 0;
        std::vector<int> practisedDaysAgo;  // oldest first
    };
    struct Pupil {
        std::string name;
        std::string password;
        std::vector<Study> study;
        std::vector<NotebookEntry> notebook;
    };

    std::vector<Course> courses;
    std::vector<Pupil> pupils;
};

}  // namespace server::seed
