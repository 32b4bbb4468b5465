// The client-side cost of one server call whose answer is the whole catalogue: 1000
// courses, about 500 KB of JSON. The body is read as JSON on a worker of the platform;
// the loop thread builds the request and takes the finished value.
//
//   BM_ClientSideCall ... the loop thread's share once the answer is read: request
//                         building, the unlock event, delivery to a bound element and
//                         storing in the response cache
//   BM_Parse ............ candidate parsers into nlohmann::ordered_json, alone:
//                         nlohmann's own, simdjson (on demand) building the ordered tree
//   BM_ReadJsonBody ..... what the worker does with an answer: depth check and parse
//   BM_CacheHit ......... the cache lookup and the delivery on a later frame
//   BM_LoopbackCall ..... the whole call through a server on 127.0.0.1, per call:
//                         loop_cpu_ms, the loop thread's CPU time (transport included),
//                         and last_byte_ms, from the end of the transfer to the callback.
//                         Argument 1 reads the body on the loop thread, as the client
//                         did before, for comparison.

#include <benchmark/benchmark.h>

#include <httplib.h>
#include <stdlib.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProvider.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/JSON/JSONService.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/factory/Factory.h"
#include "orvex/factory/Reference.h"
#include "orvex/net/Server.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/JsonBody.h"
#include "platform/net/JsonWorker.h"

namespace {

using orvex::data::provider::DataProvider;
using orvex::data::provider::DataProviderAdapter;
using orvex::data::provider::JSON::JSONLoader;
using orvex::data::provider::JSON::JSONService;
using Json = nlohmann::ordered_json;

const char* const METHOD = "Course/GetCourse";
const char* const PROVIDER = "getCourse";

std::string catalogue() {
    Json courses = Json::array();
    for (int i = 0; i < 1000; ++i) {
        courses.push_back(
            {{"CourseId", 100000 + i},
             {"CourseName", "小学数学 第" + std::to_string(i % 12 + 1) + "单元 分数的初步认识与应用"},
             {"GradeId", i % 12 + 1},
             {"GradeName", "三年级"},
             {"SubjectId", i % 9 + 1},
             {"SubjectName", "数学"},
             {"VersionId", i % 5 + 1},
             {"VersionName", "人教版"},
             {"CoverUrl", "http://127.0.0.1:8080/pictures/covers/course-" + std::to_string(i) + ".png"},
             {"StudyCount", 1000 + i * 7},
             {"Progress", (i % 100) / 100.0},
             {"Stars", i % 6},
             {"TopicCount", 24},
             {"Teacher", "王老师"},
             {"Description", "通过生活中的例子理解分数的意义，学会比较分数的大小并解决简单的实际问题。"},
             {"UpdateTime", "2024-03-18 09:30:00"}});
    }
    return Json{{"State", 1}, {"Data", courses}, {"Message", ""}}.dump();
}

// Opens the end of a transfer to the benchmark: the answer body goes in as if it had
// just arrived.
class BenchService : public JSONService {
public:
    void arrive(DataProvider* provider, const std::string& parameterText, platform::net::JsonBody body) {
        provider_ = provider;
        parameter_ = parameterText;
        method_ = provider->method();
        onAnswer(std::move(body));
    }
    void arrive(DataProvider* provider, const std::string& parameterText, const std::string& body) {
        arrive(provider, parameterText, platform::net::readJsonBody(body));
    }
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

using SteadyClock = std::chrono::steady_clock;

// Notes when each answer was handed over for reading: the end of its transfer on the
// loop thread. Reads on the shared pool, or (inline) at once on the loop thread.
class StampingWorker : public platform::net::JsonWorker {
public:
    explicit StampingWorker(bool inlineRead) : inline_(inlineRead) {}
    void submit(Job job) override {
        handedOver = SteadyClock::now();
        auto timed = [this, job = std::move(job)] {
            const auto start = SteadyClock::now();
            started = std::chrono::duration<double, std::milli>(start - handedOver).count();
            job();
            read = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
        };
        if (inline_)
            timed();
        else
            platform::net::JsonWorker::shared().submit(std::move(timed));
    }
    SteadyClock::time_point handedOver;
    // Of the latest answer: from the hand-over to the start of its reading, and the reading.
    std::atomic<double> started{0};
    std::atomic<double> read{0};

private:
    bool inline_;
};

// A document on a virtual-clock stage, with the catalogue page bound to its provider.
struct Screen {
    Screen() {
        setenv("ORBILO_STORAGE_DIR", std::filesystem::temp_directory_path().c_str(), 0);
        orvex::factory::Reference::registerClasses();
        orvex::data::provider::ProviderBinding::install();
        auto& factory = orvex::factory::Factory::instance();
        factory.reset();
        orvex::data::cache::DataCache::instance().destroyTable("jos");
        stage.setSize(1600, 900);
        factory.addTemplate("bench/Root.xml", R"(<Document x="" y="" width="" height="" stage="1600,900"/>)");
        factory.addTemplate("bench/Page.xml", std::string(R"(<Element x="0" y="0" width="10" height="10">)") +
                                                  "<Data name=\"" + PROVIDER + "\" method=\"" + METHOD +
                                                  "\"/></Element>");
        document = factory.createDocument("bench.Root", &stage);
        page = factory.findTemplate("bench.Page")->createElement(document);
        page->bindDataInput(PROVIDER, [this](const orvex::data::provider::Answer& answer,
                                             const std::string&) { delivered += (*answer)["Data"].size(); });
        provider = DataProviderAdapter::instance().findProvider(PROVIDER);
    }
    ~Screen() {
        document->removeFromStage();
        orvex::factory::Factory::instance().reset();
    }

    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    orvex::ui::elements::document::Document* document = nullptr;
    orvex::ui::elements::element::Element* page = nullptr;
    DataProvider* provider = nullptr;
    std::size_t delivered = 0;
};

const std::string PARAMETERS = Json{{"GradeId", 3}, {"SubjectId", 2}, {"VersionId", 1}}.dump();

void BM_ClientSideCall(benchmark::State& state) {
    Screen screen;
    const std::string body = catalogue();
    const auto read = platform::net::readJsonBody(body);
    for (auto _ : state) {
        state.PauseTiming();
        platform::net::JsonBody answer;
        answer.kind = read.kind;
        answer.value = std::make_shared<Json>(*read.value);  // a fresh tree, as the worker gives
        state.ResumeTiming();
        auto request = JSONLoader::createRequest(METHOD, PARAMETERS, "POST");
        benchmark::DoNotOptimize(request);
        auto service = std::make_shared<BenchService>();
        service->arrive(screen.provider, PARAMETERS, std::move(answer));
    }
    if (screen.delivered != 1000 * static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("an answer was not delivered");
    }
    state.counters["answer_KB"] = static_cast<double>(body.size()) / 1024.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(body.size()) * state.iterations());
}
BENCHMARK(BM_ClientSideCall)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State& state) {
    const std::string body = catalogue();
    const bool fast = state.range(0) == 1;
    state.SetLabel(fast ? "simdjson on demand -> ordered_json" : "nlohmann ordered_json::parse");
    for (auto _ : state) {
        auto parsed = fast ? platform::net::parseJsonFast(body) : platform::net::parseJsonPlain(body);
        benchmark::DoNotOptimize(parsed);
    }
    if (platform::net::parseJsonFast(body) != platform::net::parseJsonPlain(body))
        state.SkipWithError("the parsers disagree");
    state.SetBytesProcessed(static_cast<std::int64_t>(body.size()) * state.iterations());
}
BENCHMARK(BM_Parse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadJsonBody(benchmark::State& state) {
    const std::string body = catalogue();
    for (auto _ : state) {
        auto read = platform::net::readJsonBody(body);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(body.size()) * state.iterations());
}
BENCHMARK(BM_ReadJsonBody)->Unit(benchmark::kMillisecond);

void BM_CacheHit(benchmark::State& state) {
    Screen screen;
    const std::string body = catalogue();
    auto store = [&] {
        // Frames move the virtual clock, so the entry times out after 72,000 of them; a
        // stale entry is never renewed in place, so it is dropped and stored anew.
        orvex::data::cache::DataCache::instance().destroyTable("jos");
        std::make_shared<BenchService>()->arrive(screen.provider, PARAMETERS, body);
    };
    store();
    std::size_t expected = 0;
    screen.delivered = 0;
    for (auto _ : state) {
        auto service = DataProviderAdapter::instance().createJSON();
        if (!service->loadFromCache(PARAMETERS, screen.provider, {})) {
            state.PauseTiming();
            store();
            state.ResumeTiming();
            service = DataProviderAdapter::instance().createJSON();
            service->loadFromCache(PARAMETERS, screen.provider, {});
            expected += 1000;  // the store's own delivery
        }
        screen.loop.runFrames(2);
        expected += 1000;
    }
    if (screen.delivered != expected) {
        state.SkipWithError("a cached answer was not delivered");
    }
}
BENCHMARK(BM_CacheHit)->Unit(benchmark::kMicrosecond);

void BM_LoopbackCall(benchmark::State& state) {
    httplib::Server server;
    const std::string body = catalogue();
    server.Post(".*", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listening([&] { server.listen_after_bind(); });
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    {
        Screen screen;
        platform::net::HttpClient client(screen.loop);
        StampingWorker worker(state.range(0) == 1);
        client.setJsonWorker(&worker);
        state.SetLabel(state.range(0) == 1 ? "read on the loop thread" : "read on a worker");
        orvex::net::Server::URL("http://127.0.0.1:" + std::to_string(port) + "/api/");
        SteadyClock::time_point answered;
        screen.page->bindDataInput(PROVIDER, [&](const orvex::data::provider::Answer&, const std::string&) {
            answered = SteadyClock::now();
        });
        double loopCpu = 0;
        double lastByte = 0;
        double waited = 0;
        double reading = 0;
        for (auto _ : state) {
            const auto before = screen.delivered;
            const double cpu = threadCpuMs();
            screen.page->outputData(Json::parse(PARAMETERS), PROVIDER, true, false);
            screen.loop.runUntil([&] { return screen.delivered != before; }, 5000);
            loopCpu += threadCpuMs() - cpu;
            lastByte += std::chrono::duration<double, std::milli>(answered - worker.handedOver).count();
            waited += worker.started;
            reading += worker.read;
        }
        const double calls = double(state.iterations());
        state.counters["loop_cpu_ms"] = loopCpu / calls;
        state.counters["last_byte_ms"] = lastByte / calls;
        state.counters["worker_wait_ms"] = waited / calls;
        state.counters["read_ms"] = reading / calls;
    }
    server.stop();
    listening.join();
}
BENCHMARK(BM_LoopbackCall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
