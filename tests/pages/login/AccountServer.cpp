/*
 * Answers the tests' account calls over loopback HTTP from state kept in memory. Server threads
 * and the test thread share that state under one mutex: a POST below /api/ is recorded first, then
 * answered from the pupils and the course count the test has set. The constructor returns only
 * once the server is running, so apiURL() can be used at once, and the destructor stops the server
 * before joining its thread. Login and signup both end in signedIn(), which makes the token that
 * lastToken() reports.
 */
#include "pages/login/AccountServer.h"

#include <httplib.h>

#include <unistd.h>

#include <chrono>

#include <nlohmann/json.hpp>

namespace accounts_test {

namespace {

using Json = nlohmann::ordered_json;

// A refusal travels as State 0 with null data and a message, not as an HTTP error; the success
// answers use State 1 and an empty message.
std::string envelope(int state, const Json& data, const std::string& message) {
    Json answer;
    answer["State"] = state;
    answer["Data"] = data;
    answer["Message"] = message;
    return answer.dump();
}

}  // namespace

// With process ID 4321 the first ID is 1'432'100. The next process ID starts 100 higher, so a
// process can hand out 100 IDs before it enters its neighbour's range.
AccountServer::AccountServer() : server_(std::make_unique<httplib::Server>()) {
    // Test processes run side by side and share one credential store, whose keys are the
    // user IDs: each process hands out IDs of its own.
    nextId_ = 1'000'000 + static_cast<int>(getpid() % 1'000'000) * 100;
    // One request per connection: no idle kept-alive connection can occupy a server thread when
    // the destructor stops the server.
    server_->set_keep_alive_max_count(1);
    server_->Post(R"(/api/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        // The first capture group leaves out the prefix: "/api/Course/GetCourse" gives
        // "Course/GetCourse".
        const std::string path = request.matches[1];
        Seen seen{path, request.body, std::nullopt};
        // A missing header stays nullopt, which keeps it apart from a header sent empty.
        if (request.has_header("Authorization"))
            seen.authorization = request.get_header_value("Authorization");
        // Held until the handler returns, so signedIn() runs under it and must not lock the mutex
        // again.
        std::lock_guard lock(mutex_);
        // Recorded before the path is looked at: calls that end in 404 are listed too, and a
        // client that has its answer finds its request in requests().
        seen_.push_back(seen);
        // With exceptions off, malformed JSON gives a discarded value that is no object, so name
        // and password become empty instead of the handler throwing.
        const Json body = Json::parse(request.body, nullptr, false);
        const std::string name = body.is_object() ? body.value("UserName", "") : "";
        const std::string password = body.is_object() ? body.value("Password", "") : "";
        std::string answer;
        if (path == "Account/StudentLogin") {
            auto pupil = pupils_.find(name);
            if (pupil == pupils_.end() || pupil->second.password != password)
                answer = envelope(0, nullptr, "用户名或密码错误");
            else
                answer = signedIn(name, pupil->second.id);
        } else if (path == "Common/Register") {
            if (pupils_.count(name)) {
                answer = envelope(0, nullptr, "用户名已存在");
            } else {
                const int id = nextId_++;
                pupils_[name] = Pupil{id, password};
                answer = signedIn(name, id);
            }
        } else if (path == "Course/GetCourse") {
            Json list = Json::array();
            // Course IDs and grades run from 1 to courses_; a count of 0 gives an empty list,
            // still with State 1.
            for (int i = 1; i <= courses_; ++i) {
                Json course;
                course["CourseID"] = i;
                course["CourseName"] = "小学" + std::to_string(i) + "年级数学";
                course["CoursePicture"] = "";
                course["CourseVersion"] = "人教版";
                course["Grade"] = i;
                course["GradeName"] = std::to_string(i) + "年级";
                course["Subject"] = 1;
                course["SubjectName"] = "数学";
                course["CourseTotalTime"] = 600;
                course["CourseStudyedTime"] = 0;
                course["PlanTime"] = 3600;
                course["WatchTime"] = 0;
                course["CourseStar"] = 3;
                list.push_back(course);
            }
            Json data;
            data["MyCourseList"] = list;
            answer = envelope(1, data, "");
        } else {
            response.status = 404;
            return;
        }
        response.set_content(answer, "application/json");
    });
    // Binding before the thread starts means port_ is already set when the constructor returns;
    // the thread only listens.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

AccountServer::~AccountServer() {
    // Makes listen_after_bind() return; without it the join would wait forever.
    server_->stop();
    thread_.join();
}

std::string AccountServer::apiURL() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/api/";
}

// The caller must hold mutex_. The counter makes each token new, even for the same pupil: ID
// 1432100 as the first sign-in gets "token-1432100-1-f00dfeed", and a second sign-in gets "-2-" in
// that place.
std::string AccountServer::signedIn(const std::string& name, int id) {
    lastToken_ = "token-" + std::to_string(id) + "-" + std::to_string(++tokens_) + "-f00dfeed";
    Json data;
    data["UserId"] = id;
    data["UserName"] = name;
    data["Sex"] = 1;
    data["SchoolsId"] = "12";  // a number as a text: converted all the same
    data["GradeId"] = 3;
    data["PhotoStr"] = "";
    data["IsDisabled"] = 0;
    data["TokenType"] = "Bearer";
    data["AccessToken"] = lastToken_;
    return envelope(1, data, "");
}

int AccountServer::addPupil(const std::string& name, const std::string& password) {
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    // Unlike Common/Register, which refuses a name in use, this replaces the pupil of that name
    // with a new ID and password.
    pupils_[name] = Pupil{id, password};
    return id;
}

void AccountServer::setCourses(int count) {
    std::lock_guard lock(mutex_);
    courses_ = count;
}

std::string AccountServer::lastToken() const {
    std::lock_guard lock(mutex_);
    return lastToken_;
}

std::vector<Seen> AccountServer::requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

std::vector<Seen> AccountServer::requests(const std::string& path) const {
    std::vector<Seen> found;
    // Works on the copy that requests() makes under the lock. Locking here as well would lock the
    // mutex twice in one thread.
    for (auto& seen : requests())
        if (seen.path == path)
            found.push_back(seen);
    return found;
}

}  // namespace accounts_test
