/*
 * Turns the flat topic list of a course into a tree and then into indented rows. createTopics
 * empties the list, builds the tree with createFolder, lets addTopics append the rows and finally
 * stacks them. The tree is needed only during that call, as the rows copy what they use.
 */
#include "pages/theater/chapter/table/TopicCreator.h"

#include <utility>
#include <vector>

#include "pages/login/AnswerReader.h"
#include "pages/theater/chapter/table/RowData.h"

namespace pages::theater::chapter::table {

using pages::login::AnswerReader;

std::unique_ptr<Folder> TopicCreator::createFolder(const Json& detail, const Json& topics) {
    auto course = std::make_shared<const Json>(detail);
    // The root stands for the course itself: it carries the detail as its data, which addTopics
    // reads back, and it gets no row.
    auto root = std::make_unique<Folder>(0, AnswerReader::textOf(detail, "CourseName"), 0, course, nullptr);
    if (!topics.is_array())
        return root;
    for (const auto& entry : topics) {
        if (!entry.is_object())
            continue;
        root->splitPath(AnswerReader::textOf(entry, "TopicName"), std::make_shared<const Json>(entry),
                        AnswerReader::intOf(entry, "TopicID"));
    }
    return root;
}

void TopicCreator::createTopics(const Json& detail, const Json& topics) {
    deleteObjects();
    rollToStartingPoint();
    const auto root = createFolder(detail, topics);
    addTopics(*root);
    restack();
}

// The root must have data, since it is dereferenced without a test. If either template is missing,
// no rows are added.
void TopicCreator::addTopics(const Folder& root) {
    const auto* topicSource = rowTemplate(TOPIC_TEMPLATE);
    const auto* folderSource = rowTemplate(FOLDER_TEMPLATE);
    if (!topicSource || !folderSource)
        return;
    const Json& course = *root.data;
    const std::string courseName = AnswerReader::textOf(course, "CourseName");
    const std::string picture = AnswerReader::textOf(course, "CoursePicture");
    const platform::display::Rect rectangle{0, 0, double(WIDTH), double(HEIGHT)};

    // Depth first, each node before its children; an explicit stack keeps deep trees cheap.
    std::vector<const Folder*> pending;
    // Pushed in reverse so that the first child is popped first: children A, B, C go in as C, B, A
    // and come out in their original order.
    for (auto it = root.children().rbegin(); it != root.children().rend(); ++it) pending.push_back(it->get());
    while (!pending.empty()) {
        const Folder* node = pending.back();
        pending.pop_back();
        const double x = double(node->depth) * DEPTH_INDENT;
        // Having data is what makes a node a topic, even if it also has children; a node without
        // data becomes a plain folder row.
        if (node->data) {
            auto row = std::make_shared<TopicRow>();
            row->ID = node->ID;
            row->x = x;
            row->name = node->name;
            // The path uses the full TopicName from the entry, while the row's visible name is the
            // node's own.
            row->path = courseName + "$" + AnswerReader::textOf(*node->data, "TopicName");
            row->totalTime = AnswerReader::intOf(*node->data, "TopicTotalTime");
            row->studyTime = AnswerReader::intOf(*node->data, "TopicStudiedTime");
            row->picture = picture;
            addObject(orvex::Value::object(row), rectangle, topicSource);
        } else {
            auto row = std::make_shared<FolderRow>();
            row->x = x;
            row->name = node->name;
            addObject(orvex::Value::object(row), rectangle, folderSource);
        }
        for (auto it = node->children().rbegin(); it != node->children().rend(); ++it) pending.push_back(it->get());
    }
}

}  // namespace pages::theater::chapter::table
