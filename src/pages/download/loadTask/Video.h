#pragma once
// One video of a download task: the address fetched, the file of "videos/" it claims,
// and how far it got.
//
//   changeTo...  set the status and tell the task (the owner) of the change; a video
//                whose task is gone only changes its status
//   name ....... the last path segment of the address, made safe as one file name
//                inside "videos/" (see nameOf): the name its download takes unless a
//                video of another address holds it (VideoFiles)
//   file ....... the file it claims: the one its download wrote, recorded in the task
//                file (<video … file="…" size="…"/>); or, for a video complete without
//                that record (a task file older than the record, or added complete),
//                its name, assumed; "" when it claims none

#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace pages::download::loadTask {

class VideoCreator;

class Video {
public:
    // The download under way: the first answer's length and validator.
    struct Partial {
        std::uint64_t total = 0;  // 0: not known, the bytes held cannot be continued
        std::string etag;         // a strong ETag, sent as If-Range
        std::string modified;     // Last-Modified, sent as If-Range when there is no ETag
        friend bool operator==(const Partial&, const Partial&) = default;
    };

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
    // True for a name nameOf gives back unchanged: one safe file name inside "videos/".
    static bool isPlainName(std::string_view name);
    // The name with `digits` hex digits (8 or 16) of the address's hash before its
    // extension ("high-1a2b3c4d.mp4"), and "-serial" after them when serial > 0; kept
    // within the longest name.
    static std::string nameWithHash(const std::string& name, std::string_view URL, int digits,
                                    int serial = 0);
    // The file of "downloading/" that holds what arrived of this address: its name with the
    // 16 hex digits of the address, so that addresses ending alike never continue each
    // other's bytes.
    std::string partialName() const { return nameWithHash(name_, URL_, 16); }

    const std::string& URL() const { return URL_; }
    const std::string& name() const { return name_; }
    int status() const { return status_; }
    // The owner, which is told of every change; nullptr once destroyed.
    VideoCreator* task() const { return task_; }

    // Sets the status without telling the task (loading a saved task). A video made
    // LOADED without a claim assumes its name.
    void setStatus(int status);

    const std::string& file() const { return file_; }
    // Whether the claim is recorded (written for this address) rather than assumed.
    bool fileRecorded() const { return recorded_; }
    // The bytes written, when recorded; 0 when not known.
    std::uint64_t fileSize() const { return size_; }
    // Its download wrote `file` of `size` bytes in "videos/".
    void setWritten(std::string file, std::uint64_t size);
    // Claims no file any more (it is gone, or not what was written).
    void forgetFile();

    const Partial& partial() const { return partial_; }
    void setPartial(Partial partial) { partial_ = std::move(partial); }
    void clearPartial() { partial_ = Partial{}; }

    void changeToWait();
    // ratio: the share of the body received, 0 to 1.
    void changeToLoading(double ratio);
    void changeToLoaded();
    void changeToReady();
    // The download failed: the video is READY again (it is fetched anew next time) and
    // its task is told that it failed.
    void changeToError();

    // Appends <video url="…" status="…"/> to parent, with file="…" and size="…" when the
    // claim is recorded, total="…" and etag="…" or modified="…" for a download under way,
    // and returns it.
    pugi::xml_node toXML(pugi::xml_node parent) const;
    // Takes the record of a saved <video> element: a plain file name (with its size when
    // it is a number) is the recorded claim; a numeric total with its validator the
    // download under way; anything else is ignored.
    void readXML(const pugi::xml_node& video);
    // Forgets the task.
    void destroy() { task_ = nullptr; }

private:
    static std::string derivedName(std::string_view URL, std::string_view extension);

    void assumeWhenLoaded();

    std::string URL_;
    std::string name_;
    int status_;
    VideoCreator* task_;
    std::string file_;
    bool recorded_ = false;
    std::uint64_t size_ = 0;
    Partial partial_;
};

}  // namespace pages::download::loadTask
