#pragma once
// A small real account server on 127.0.0.1 (a free port) for the accounts tests:
// Account/StudentLogin and Common/Register against its own pupils, Course/GetCourse with
// a course list of a given length, and a record of every request (path, body and the
// Authorization header as received).

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace accounts_test {

struct Seen {
    std::string path;  // below /api/
    std::string body;
    std::optional<std::string> authorization;
};

class AccountServer {
public:
    AccountServer();
    ~AccountServer();
    AccountServer(const AccountServer&) = delete;
    AccountServer& operator=(const AccountServer&) = delete;

    std::string apiURL() const;

    // A pupil who can log in; returns the ID.
    int addPupil(const std::string& name, const std::string& password);
    void setCourses(int count);
    // The token handed out by the latest successful login or signup.
    std::string lastToken() const;

    std::vector<Seen> requests() const;
    std::vector<Seen> requests(const std::string& path) const;

private:
    struct Pupil {
        int id;
        std::string password;
    };
    std::string signedIn(const std::string& name, int id);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::map<std::string, Pupil> pupils_;
    int nextId_ = 0;
    int tokens_ = 0;
    int courses_ = 3;
    std::string lastToken_;
    std::vector<Seen> seen_;
};

}  // namespace accounts_test
