#include "pages/download/loadTask/LoadingTask.h"

#include <sstream>
#include <utility>

#include <pugixml.hpp>

#include "platform/fs/Files.h"

namespace pages::download::loadTask {

LoadingTask::LoadingTask(Course course, int courseID, int topicID, std::string path, std::string picture,
                         std::int64_t time)
    : VideoCreator(time),
      course_(std::move(course)),
      courseID_(courseID),
      topicID_(topicID),
      path_(std::move(path)),
      picture_(std::move(picture)) {}

LoadingTask::~LoadingTask() = default;

void LoadingTask::checkLoaded() {
    if (countLoaded() == static_cast<int>(videos().size()))
        status_ = LOADED;
}

std::string LoadingTask::toXML() const {
    pugi::xml_document document;
    pugi::xml_node task = document.append_child("task");
    task.append_attribute("courseid").set_value(courseID_);
    task.append_attribute("topicid").set_value(topicID_);
    task.append_attribute("path").set_value(path_.c_str());
    task.append_attribute("picture").set_value(picture_.c_str());
    task.append_attribute("time").set_value(static_cast<long long>(time()));
    task.append_child("ignore");
    for (const auto& video : videos()) video->toXML(task);
    std::ostringstream text;
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return text.str();
}

platform::Result<void> LoadingTask::saveToFile() const {
    if (file_.empty())
        return platform::Error{0, "the task has no file"};
    return platform::fs::writeFileAtomic(file_, toXML());
}

}  // namespace pages::download::loadTask
