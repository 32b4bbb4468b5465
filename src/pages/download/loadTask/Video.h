#pragma once
// One video of a download task: the address fetched, the file name it is stored
// under in "videos/", and how far it got.
//
//   changeTo...  set the status and tell the task (the owner) of the change; a video
//                whose task is gone only changes its status
//   name ....... the last path segment of the address, made safe as one file name
//                inside "videos/" (see nameOf)

#include <string>
#include <string_view>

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

    // The file name of an address: its last path segment (after the last "/", query and
    // fragment left out; the whole address when it has no "/"). Whatever could make the
    // name reach outside its folder or fail as a file name is replaced by "_": "\",
    // ":" (drive letters), the characters Windows refuses, control characters; a name
    // of dots only, an empty one, a device name of Windows or an overlong one becomes a
    // name derived from the whole address ("video-" and 16 hex digits, the extension
    // kept where it is short and safe).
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

    void changeToWait();
    // ratio: the share of the body received, 0 to 1.
    void changeToLoading(double ratio);
    void changeToLoaded();
    void changeToReady();
    // The download failed: the video is READY again (it is fetched anew next time) and
    // its task is told that it failed.
    void changeToError();

    // Appends <video url="…" status="…"/> to parent and returns it.
    pugi::xml_node toXML(pugi::xml_node parent) const;
    // Forgets the task.
    void destroy() { task_ = nullptr; }

private:
    static std::string derivedName(std::string_view URL, std::string_view extension);

    std::string URL_;
    std::string name_;
    int status_;
    VideoCreator* task_;
};

}  // namespace pages::download::loadTask
