#include "pages/download/loadTask/Video.h"

#include <utility>

namespace pages::download::loadTask {

Video::Video(std::string URL, int status, VideoCreator* task)
    : URL_(std::move(URL)), name_(nameOf(URL_)), status_(validStatus(status)), task_(task) {}

std::string Video::nameOf(const std::string& URL) {
    const auto slash = URL.rfind('/');
    return slash == std::string::npos ? URL : URL.substr(slash + 1);
}

int Video::validStatus(int status) {
    return status >= READY && status <= LOADED ? status : READY;
}

pugi::xml_node Video::toXML(pugi::xml_node parent) const {
    pugi::xml_node video = parent.append_child("video");
    video.append_attribute("url").set_value(URL_.c_str());
    video.append_attribute("status").set_value(status_);
    return video;
}

}  // namespace pages::download::loadTask
