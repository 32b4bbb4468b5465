#pragma once
// One video of a download task: the address fetched, the file name it is stored
// under in "videos/", and how far it got.

#include <string>

#include <pugixml.hpp>

namespace pages::download::loadTask {

class VideoCreator;

class Video {
public:
    static constexpr int READY = 0;
    static constexpr int WAIT = 1;
    static constexpr int LOADING = 2;
    static constexpr int LOADED = 3;

    Video(std::string URL, int status, VideoCreator* task);
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    // The part of an address after its last "/", or the whole address without one.
    static std::string nameOf(const std::string& URL);
    // A stored status outside READY..LOADED reads as READY.
    static int validStatus(int status);

    const std::string& URL() const { return URL_; }
    const std::string& name() const { return name_; }
    int status() const { return status_; }
    // The owner, which is told of every change; nullptr once destroyed.
    VideoCreator* task() const { return task_; }

    // Sets the status without telling the task (loading a saved task).
    void setStatus(int status) { status_ = validStatus(status); }

    // Appends <video url="…" status="…"/> to parent and returns it.
    pugi::xml_node toXML(pugi::xml_node parent) const;
    // Forgets the task.
    void destroy() { task_ = nullptr; }

private:
    std::string URL_;
    std::string name_;
    int status_;
    VideoCreator* task_;
};

}  // namespace pages::download::loadTask
