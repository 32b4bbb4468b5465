/*
 * Answers each POST below /api/ from tables the test fills, and logs the request before choosing
 * its answer. The handler runs on the server's own threads while the test calls the setters and
 * requests(), so one mutex guards answers, play XML and log. An envelope set through answer() wins
 * over the play XML of the same path. The constructor returns only when the server is running, so
 * a request can follow at once.
 */
#include "pages/theater/page/TheaterServer.h"

#include <httplib.h>

#include <chrono>

namespace theater_page_test {

TheaterServer::TheaterServer() : server_(std::make_unique<httplib::Server>()) {
    // One request per connection, so no idle kept-alive connection holds up the join in the
    // destructor.
    server_->set_keep_alive_max_count(1);
    server_->Post(R"(/api/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string path = request.matches[1];
        std::lock_guard lock(mutex_);
        seen_.push_back(Request{path, request.body});
        Json answer = {{"State", 0}, {"Data", nullptr}, {"Message", "unknown"}};
        if (auto set = answers_.find(path); set != answers_.end()) {
            answer = set->second;
        } else if (path == "Course/GetVideoPlayXml") {
            // With exceptions off, a malformed body becomes a discarded value that is no object;
            // topic is then -1 and the State 0 answer stands unless XML was set for -1.
            const Json body = Json::parse(request.body, nullptr, false);
            const long long topic =
                body.is_object() && body.contains("TopicID") && body["TopicID"].is_number()
                    ? body["TopicID"].get<long long>()
                    : -1;
            auto xml = playXml_.find(topic);
            if (xml != playXml_.end())
                answer = success(xml->second);
        }
        response.set_content(answer.dump(), "application/json");
    });
    // Bound before the thread starts, so port_ is set once and apiURL() can read it without the
    // lock.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TheaterServer::~TheaterServer() {
    // stop() makes listen_after_bind() return; without it the join would wait forever.
    server_->stop();
    thread_.join();
}

std::string TheaterServer::apiURL() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/api/";
}

TheaterServer::Json TheaterServer::success(const Json& data) {
    Json envelope;
    envelope["State"] = 1;
    envelope["Data"] = data;
    envelope["Message"] = "";
    return envelope;
}

void TheaterServer::answer(const std::string& path, const Json& envelope) {
    std::lock_guard lock(mutex_);
    answers_[path] = envelope;
}

void TheaterServer::setCourse(const std::string& name) {
    Json data;
    data["CourseName"] = name;
    data["TeacherName"] = "王老师";
    data["TopicCount"] = 2;
    // answer() takes the lock itself; the mutex is not recursive, so it must not be held here.
    answer("Course/GetCourseDetail", success(data));
}

void TheaterServer::setTopics(const Json& topicInfoList) {
    Json data;
    data["CourseId"] = 5;
    data["TopicInfoList"] = topicInfoList;
    answer("Course/GetCourseTopic", success(data));
}

void TheaterServer::setPlayXml(int topicID, const std::string& xml) {
    std::lock_guard lock(mutex_);
    playXml_[topicID] = xml;
}

std::vector<Request> TheaterServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<Request> found;
    for (const auto& seen : seen_)
        if (seen.path == path)
            found.push_back(seen);
    return found;
}

}  // namespace theater_page_test
