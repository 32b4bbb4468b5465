#pragma once

#include <optional>
#include <string>

namespace server::testing {

// A fresh PostgreSQL database on the test run's throw-away cluster (tests/server/postgres/cluster,
// started by CTest), dropped again when the object goes.
//   ORBILO_TEST_POSTGRES   the cluster's state folder (holds "url", or "unavailable" with the reason);
//                          when set, this is the PostgreSQL pass: TestServer runs on PostgreSQL
class TestDatabase {
public:
    // The exit status of a PostgreSQL pass whose cluster could not start (CTest: skipped).
    static constexpr int SKIP_STATUS = 77;
    // Whether this run of the tests is the PostgreSQL pass.
    static bool wanted();
    // The cluster's address ("postgresql://…/postgres"), or nothing with the reason in why.
    static std::optional<std::string> cluster(std::string* why = nullptr);

    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& url() const { return url_; }
    const std::string& name() const { return name_; }

private:
    std::string cluster_;
    std::string name_;
    std::string url_;
};

}  // namespace server::testing
