#pragma once
// A small real lesson server on 127.0.0.1 (a free port) for the theater tests: it
// answers Course/GetCourseDetail, Course/GetCourseTopic and Course/GetVideoPlayXml with
// the envelopes the test sets, and records every request's path and body.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace theater_page_test {

struct Request {
    std::string path;  // below /api/
    std::string body;
};

class TheaterServer {
public:
    using Json = nlohmann::ordered_json;

    TheaterServer();
    ~TheaterServer();
    TheaterServer(const TheaterServer&) = delete;
    TheaterServer& operator=(const TheaterServer&) = delete;

    std::string apiURL() const;

    // The whole answer to a method, before any play XML set below (an unset method
    // answers State 0).
    void answer(const std::string& path, const Json& envelope);
    // {"State":1,"Data":data,"Message":""}
    static Json success(const Json& data);
    // The course of the detail answer, and the topic list.
    void setCourse(const std::string& name);
    void setTopics(const Json& topicInfoList);
    // The video play XML of one topic ("TopicID" of the request).
    void setPlayXml(int topicID, const std::string& xml);

    std::vector<Request> requests(const std::string& path) const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::map<std::string, Json> answers_;
    std::map<long long, std::string> playXml_;
    std::vector<Request> seen_;
};

}  // namespace theater_page_test
