// A mixed pupil workload (login, catalogue, topics, play XML, wrong-question upload, notebook)
// against one orbilo-server on SQLite, one on PostgreSQL and two on one PostgreSQL, each process
// held to two cores (taskset). Prints requests per second and the median and 99th percentile of
// every kind of request, then checks that no upload was lost.
//
//   bench_server_backends [--seconds S] [--clients N] [--pupils P]
//
// Needs the orbilo-server program beside it and PostgreSQL's initdb/pg_ctl (tests/server/postgres/cluster).
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SeedRun.h"
#include "seed/DemoCatalogue.h"
#include "seed/MediaGenerator.h"
#include "store/StoreLocation.h"
#include "store/postgres/PgConnection.h"
#include "util/Log.h"

// main starts a PostgreSQL cluster, seeds a SQLite folder and a PostgreSQL database with the same
// demo catalogue, and then runs three rounds one after another. In each round the pupils are
// registered, workload drives the servers from client threads and returns an Outcome, report
// prints it, and checkRows compares the accepted uploads with what the store holds. The Catalogue
// is read once and shared by the rounds. A mismatch in the rows makes the exit status 1, while the
// speed goals are only printed. The servers must end before the cluster is stopped and the folders
// are deleted.
extern char** environ;

namespace {

using nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The workload asks for the play XML but never fetches the media, so the files need not exist.
class NoMedia final : public server::seed::MediaGenerator {
public:
    void generate(const server::seed::MediaJobs&, const fs::path&) override {}
};

// Creates a new, uniquely named folder; mkdtemp writes the final name over the X's in pattern,
// which is then returned. The caller has to delete it.
fs::path temporaryFolder(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

// Runs a program found through PATH and waits for it to end. The result is its exit code, or -1 if
// it could not be started or was ended by a signal.
int run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        // The spawn call wants non-const pointers but does not change the strings. They point into
        // arguments, which outlives the call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One orbilo-server process pinned to two cores, its port read from its log.
class Server {
public:
    Server(const fs::path& data, const std::string& database, const std::string& cores) {
        // The cores are part of the name because two servers share the PostgreSQL data folder:
        // server-2,3.log and server-4,5.log stay apart.
        log_ = data / ("server-" + cores + ".log");
        // taskset sets the cores and then replaces itself with the server, so the pid of the
        // spawned process is the server's own. Port 0 lets the system choose a free port, which
        // the loop below finds in the log.
        std::vector<std::string> arguments{
            "taskset",   "-c", cores,    (programFolder() / "orbilo-server").string(),
            "--port",    "0",  "--data", data.string(),
            "--threads", "16"};
        // An empty name leaves the option out, which is how main asks for SQLite.
        if (!database.empty()) {
            arguments.insert(arguments.end(), {"--database", database});
        }
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            // The pointers refer to the strings in the vector, so nothing may be added to
            // arguments after this loop.
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard error goes to the log file, emptied first so that no old port line
        // can be found.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            throw std::runtime_error("cannot start orbilo-server");
        }
        posix_spawn_file_actions_destroy(&actions);
        // Up to 500 tries of 20 ms give the server about ten seconds. The whole log is read anew
        // each time.
        for (int i = 0; i < 500 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::ifstream in(log_);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto at = text.find("listening on 127.0.0.1:");
            if (at != std::string::npos) {
                // 23 is the length of the searched text, so the number starts right behind it. If
                // no digits are there yet, atoi gives 0 and the loop goes on.
                port_ = std::atoi(text.c_str() + at + 23);
            }
        }
        if (port_ == 0) {
            throw std::runtime_error("orbilo-server did not start, see " + log_.string());
        }
    }
    ~Server() {
        // SIGTERM asks the server to end, and waitpid then holds on until it has, so its data
        // folder can be deleted afterwards.
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    int port() const { return port_; }
    // Taken from the running program's own path, so the server is found whatever the working
    // directory is.
    static fs::path programFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    fs::path log_;
};

struct Sample {
    std::string kind;
    double ms;
};

struct Outcome {
    std::map<std::string, std::vector<double>> latencies;
    // Refused and failed requests are counted here as well, and their times are among the
    // latencies.
    long long requests = 0;
    long long failures = 0;
    double seconds = 0;
    std::map<std::string, std::set<long long>> uploaded;  // pupil -> exercise ids accepted
};

struct Catalogue {
    std::vector<long long> courses;
    // A course without a playable topic has no entry here, so look it up with find.
    std::map<long long, std::vector<long long>> topics;     // course -> playable topics
    // Each topic listed above has an entry, though its list may be empty.
    std::map<long long, std::vector<long long>> exercises;  // topic -> challenge questions
};

// Sends one API call and returns the parsed answer. The result is null if the connection fails or
// the status is not 200, and a discarded value if the body is not JSON, so callers have to check
// before they read fields. An empty token sends no Authorization header.
ordered_json post(httplib::Client& client, const std::string& method, const ordered_json& parameters,
                  const std::string& token) {
    httplib::Headers headers{{"User-Agent", "vantu (Linux bench) Quor 1.0.0"}};
    if (!token.empty()) {
        headers.emplace("Authorization", "Bearer " + token);
    }
    auto result = client.Post(("/api/" + method).c_str(), headers, parameters.dump(), "application/json");
    if (!result || result->status != 200) {
        return nullptr;
    }
    // The last argument turns parse exceptions off, so a broken body cannot end a client thread.
    return ordered_json::parse(result->body, nullptr, false);
}

Catalogue readCatalogue(int port) {
    httplib::Client client("127.0.0.1", port);
    Catalogue catalogue;
    // Answers are kept in locals: a range-for over a member of a returned temporary would dangle.
    ordered_json courses = post(client, "Course/GetCourse", {{"PageNumber", 1}, {"PageSize", 1000}}, "");
    for (const auto& course : courses["Data"]["MyCourseList"]) {
        long long id = course["CourseID"];
        catalogue.courses.push_back(id);
        ordered_json topics = post(client, "Course/GetCourseTopic", {{"CourseId", id}}, "");
        for (const auto& topic : topics["Data"]["TopicInfoList"]) {
            // Topics with no playing time are left out, so the workload never asks for their play
            // XML.
            if (topic["TopicTotalTime"].get<double>() <= 0) {
                continue;
            }
            long long topicId = topic["TopicID"];
            catalogue.topics[id].push_back(topicId);
            ordered_json questions = post(client, "Course/GetClassChallengeQuestion",
                                          {{"CourseID", id}, {"TopicID", topicId}, {"ReturnCount", 5}}, "");
            // The entry is created even when no question follows; workload depends on that when it
            // calls at().
            auto& list = catalogue.exercises[topicId];
            for (const auto& exercise : questions["Data"]["ExerciseDetailList"]) {
                list.push_back(exercise["ExerciseID"]);
            }
        }
    }
    // workload picks a course with a remainder by the number of courses, which must not be zero.
    if (catalogue.courses.empty()) {
        throw std::runtime_error("the server lists no course");
    }
    return catalogue;
}

// Each client is one pupil: logs in, then goes round catalogue, topics, play XML, an upload and the
// notebook, logging in again every twentieth round.
Outcome workload(const std::vector<int>& ports, const Catalogue& catalogue, int clients, double seconds,
                 const std::string& pupilPrefix) {
    // The threads use these locals by reference, which holds because they are joined before the
    // function returns.
    Outcome outcome;
    std::mutex mutex;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    auto started = Clock::now();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            // Clients are dealt out to the ports in turn and stay there: with two ports, clients
            // 0, 2, 4 use the first and 1, 3, 5 the second.
            httplib::Client client("127.0.0.1", ports[static_cast<std::size_t>(c) % ports.size()]);
            // The connection is reused between requests, so the latencies mostly leave out
            // connecting. Without the no-delay option small writes could be held back and distort
            // them.
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30);
            // A fixed seed per client makes client c draw the same series of courses, topics and
            // questions in each round, so the backends face the same choices.
            std::mt19937 random(static_cast<unsigned>(c + 1));
            // Must match the names made by registerPupils, which numbers them from 0 in the same
            // way.
            std::string name = pupilPrefix + std::to_string(c);
            // Results are gathered in the thread's own variables and merged once at the end, so
            // clients don't wait for each other's lock while measuring.
            std::map<std::string, std::vector<double>> mine;
            std::set<long long> uploads;
            long long requests = 0;
            long long failures = 0;
            std::string token;
            // Sends a request with the current token and records its time, whatever the answer.
            // The time includes building and parsing the JSON, since post does both.
            auto timed = [&](const std::string& kind, const std::string& method,
                             const ordered_json& parameters) {
                auto before = Clock::now();
                auto answer = post(client, method, parameters, token);
                mine[kind].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                ++requests;
                // The first two tests have to come before the field access, because a discarded
                // value has no fields to read. State 1 means that the server accepted the request.
                if (answer.is_discarded() || answer.is_null() || answer["State"] != 1) {
                    ++failures;
                }
                return answer;
            };
            auto login = [&] {
                auto answer =
                    timed("login", "Account/StudentLogin", {{"UserName", name}, {"Password", "bench-pass"}});
                // A failed login empties the token, so the requests after it go out without one
                // until the next login.
                token =
                    answer.is_object() && answer["State"] == 1 ? answer["Data"].value("AccessToken", "") : "";
            };
            login();
            // The time is checked only between rounds, so a round that has begun is finished even
            // past the deadline.
            for (int round = 0; Clock::now() < until && !stop; ++round) {
                if (round % 20 == 19) {
                    login();
                }
                long long course = catalogue.courses[random() % catalogue.courses.size()];
                timed("catalogue", "Course/GetCourse", {{"PageNumber", 1}, {"PageSize", 1000}});
                timed("topics", "Course/GetCourseTopic", {{"CourseId", course}});
                auto found = catalogue.topics.find(course);
                // The round ends early for a course with nothing to play; its two requests so far
                // still count.
                if (found == catalogue.topics.end() || found->second.empty()) {
                    continue;
                }
                long long topic = found->second[random() % found->second.size()];
                timed("play xml", "Course/GetVideoPlayXml", {{"CourseID", course}, {"TopicID", topic}});
                const auto& questions = catalogue.exercises.at(topic);
                if (!questions.empty()) {
                    long long exercise = questions[random() % questions.size()];
                    auto answer = timed("upload", "Course/UploadErrorQuestion",
                                        {{"CourseID", course},
                                         {"TopicID", topic},
                                         {"ExerciseID", exercise},
                                         {"CreateType", 0},
                                         {"Result", -1}});
                    if (answer.is_object() && answer["State"] == 1) {
                        // A set, because a question uploaded twice still has only one notebook
                        // row.
                        uploads.insert(exercise);
                    }
                }
                timed("notebook", "Course/GetCourseErrorQuestionInfo",
                      {{"CourseId", -1}, {"PageNumber", 1}, {"PageSize", 50}});
            }
            std::lock_guard lock(mutex);
            for (auto& [kind, values] : mine) {
                auto& all = outcome.latencies[kind];
                all.insert(all.end(), values.begin(), values.end());
            }
            outcome.requests += requests;
            outcome.failures += failures;
            // Names differ between threads, so no entry is overwritten.
            outcome.uploaded[name] = uploads;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Taken after the joins, so the last rounds that ran past the deadline are in the time as well
    // as in the request count.
    outcome.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return outcome;
}

// Takes a copy, since sorting would reorder the caller's list. The index is p times the count,
// rounded down and capped at the last element: for 1, 2, 3, 9 and p = 0.5 it is 2, which gives 3.
// An empty list gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

void report(const std::string& title, const Outcome& outcome) {
    std::printf("%-34s %8.0f req/s  (%lld requests, %lld refused or failed, %.1f s)\n", title.c_str(),
                static_cast<double>(outcome.requests) / outcome.seconds, outcome.requests, outcome.failures,
                outcome.seconds);
    for (const auto& [kind, values] : outcome.latencies) {
        std::printf("    %-10s %7zu  median %6.2f ms   p99 %7.2f ms\n", kind.c_str(), values.size(),
                    percentile(values, 0.5), percentile(values, 0.99));
    }
}

// Every accepted upload is one notebook row of its pupil (uploading a question again restarts its row).
bool checkRows(const std::string& database, const fs::path& sqliteFile, const Outcome& outcome) {
    // Opens the store directly instead of asking a server, so the check sees what was really
    // saved. One of the two arguments is left empty by main, depending on the backend.
    auto store = server::store::StoreLocation(database, sqliteFile).open();
    bool whole = true;
    for (const auto& [name, uploads] : outcome.uploaded) {
        auto user = store->userByName(name);
        std::set<long long> rows;
        for (const auto& entry : store->notebook(user->id, std::nullopt, 0, 100000)) {
            rows.insert(entry.exerciseId);
        }
        // The sets must be equal both ways: a missing row and a row without an accepted upload are
        // both reported.
        if (rows != uploads) {
            std::printf("    LOST: %s has %zu rows for %zu uploaded questions\n", name.c_str(), rows.size(),
                        uploads.size());
            whole = false;
        }
    }
    std::printf("    rows checked: %s\n", whole ? "every accepted upload is in the notebook" : "MISMATCH");
    return whole;
}

// Creates the accounts before the clock starts, with the password that workload logs in with. A
// refused registration would show up later as failed logins.
void registerPupils(int port, const std::string& prefix, int count) {
    httplib::Client client("127.0.0.1", port);
    for (int i = 0; i < count; ++i) {
        post(client, "Common/Register",
             {{"UserName", prefix + std::to_string(i)}, {"Password", "bench-pass"}}, "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Line buffering makes each result appear at once, even when the output goes to a pipe or
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    double seconds = 10;
    int clients = 32;
    // Arguments are read in pairs of name and value. A last name without a value is ignored, and
    // an unknown name is skipped with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--seconds") {
            seconds = std::atof(argv[i + 1]);
        } else if (option == "--clients") {
            clients = std::atoi(argv[i + 1]);
        }
    }
    fs::path cluster = fs::path(ORBILO_SOURCE_DIR) / "tests/server/postgres/cluster";
    fs::path state = temporaryFolder("orbilo-bench-pg");
    // Both the exit code and the url file are needed, because the connection address is read from
    // that file next.
    if (run({cluster.string(), "start", state.string()}) != 0 || !fs::exists(state / "url")) {
        std::cerr << "PostgreSQL is not available; see " << state << "\n";
        return 1;
    }
    std::string clusterUrl;
    std::getline(std::ifstream(state / "url"), clusterUrl);
    // Everything up to the last slash is kept and the database name behind it is replaced:
    // ".../first" becomes ".../orbilo_bench".
    std::string database = clusterUrl.substr(0, clusterUrl.rfind('/') + 1) + "orbilo_bench";
    // The database has to exist before it can be seeded, so it is created over a connection to the
    // one the cluster already offers.
    server::store::postgres::PgConnection(clusterUrl).execute("CREATE DATABASE orbilo_bench");

    fs::path sqliteData = temporaryFolder("orbilo-bench-sqlite");
    fs::path postgresData = temporaryFolder("orbilo-bench-postgres");
    server::util::Log quiet(nullptr);
    NoMedia media;
    // Fills one store and returns the seconds it took, including building the demo catalogue. An
    // empty target means SQLite in the data folder.
    auto seed = [&](const fs::path& data, const std::string& target) {
        server::app::SeedRun::Config config;
        config.dataFolder = data;
        config.database = target;
        auto started = Clock::now();
        server::app::SeedRun::run(config, server::seed::DemoCatalogue::build("demo", "orbilo123"), media,
                                  quiet);
        return std::chrono::duration<double>(Clock::now() - started).count();
    };
    double sqliteSeed = seed(sqliteData, "");
    double postgresSeed = seed(postgresData, database);
    std::printf("seed without media: SQLite %.2f s, PostgreSQL %.2f s\n", sqliteSeed, postgresSeed);
    std::printf("%d clients, %.0f s each, every server process on 2 cores\n\n", clients, seconds);

    int status = 0;
    {
        // The servers live in this block, so they have ended before the cluster is stopped below.
        // Each stays up while later ones are measured, but on its own pair of cores, 0 to 5 in
        // total; the client threads are not pinned.
        Server sqlite(sqliteData, "", "0,1");
        registerPupils(sqlite.port(), "sqlite", clients);
        // The ids read here are used for the PostgreSQL rounds too, which requires that both seeds
        // gave the same ids.
        Catalogue catalogue = readCatalogue(sqlite.port());
        Outcome outcome = workload({sqlite.port()}, catalogue, clients, seconds, "sqlite");
        report("SQLite, one process", outcome);
        // Once set, the status stays 1, whatever the later rounds find.
        status |= checkRows("", sqliteData / "orbilo.db", outcome) ? 0 : 1;
        Server postgres(postgresData, database, "2,3");
        // Each round has its own name prefix. The two PostgreSQL rounds share a database, and with
        // the same pupils the second check would also find rows from the first.
        registerPupils(postgres.port(), "pgone", clients);
        Outcome one = workload({postgres.port()}, catalogue, clients, seconds, "pgone");
        report("PostgreSQL, one process", one);
        status |= checkRows(database, "", one) ? 0 : 1;
        Server second(postgresData, database, "4,5");
        // Registered through the first server only; half of these pupils then log in at the
        // second, which has to find them in the shared database.
        registerPupils(postgres.port(), "pgtwo", clients);
        Outcome two = workload({postgres.port(), second.port()}, catalogue, clients, seconds, "pgtwo");
        report("PostgreSQL, two processes", two);
        status |= checkRows(database, "", two) ? 0 : 1;
        // Rates use the measured time, not the requested one. 3000 against 4000 requests per
        // second gives 0.75, which is above the first goal.
        double rate = static_cast<double>(outcome.requests) / outcome.seconds;
        double rateOne = static_cast<double>(one.requests) / one.seconds;
        double rateTwo = static_cast<double>(two.requests) / two.seconds;
        std::printf("\nPostgreSQL one process / SQLite: %.2f (goal at least 0.7)\n", rateOne / rate);
        std::printf("PostgreSQL two processes / one:  %.2f (goal at least 1.6)\n", rateTwo / rateOne);
    }
    run({cluster.string(), "stop", state.string()});
    fs::remove_all(sqliteData);
    fs::remove_all(postgresData);
    return status;
}
