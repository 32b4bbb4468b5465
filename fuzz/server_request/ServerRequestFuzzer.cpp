// The reference server's request handling: one call of /api/<method> as the HTTP layer
// hands it to ApiDispatcher::dispatch, on a database seeded with the demo catalogue (no
// media files). The input:
//
//   line 1 ...... the method path ("Course/GetCourse"); a leading "*" sends the demo
//                 pupil's current token as "Bearer <token>", a leading "!" a made-up one
//   line 2 ...... optional, starting with "?": query pairs "k=v&k2=v2" (already decoded,
//                 as cpp-httplib gives them)
//   the rest .... the request body
//
// Expectations: every answer is an envelope (a JSON object with State 0, 1 or 2, Data
// and Message) with status 200, or 404 for an unknown method; never 500 (a handler that
// threw something other than its refusals on outside input).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "api/AccountMethods.h"
#include "api/ApiContext.h"
#include "api/ApiDispatcher.h"
#include "api/CommonMethods.h"
#include "api/CourseMethods.h"
#include "api/MethodTable.h"
#include "api/NotebookMethods.h"
#include "api/PublicUrls.h"
#include "app/DataFolder.h"
#include "app/SeedRun.h"
#include "auth/Accounts.h"
#include "auth/PasswordHasher.h"
#include "auth/TokenIssuer.h"
#include "notebook/Notebook.h"
#include "seed/DemoCatalogue.h"
#include "seed/MediaGenerator.h"
#include "store/sqlite/SqliteStore.h"
#include "support/FuzzEnvironment.h"
#include "util/Calendar.h"
#include "util/Log.h"
#include "util/ManualClock.h"

namespace {

using fuzz::support::fail;
using namespace server;

constexpr std::size_t MOST_INPUT = 64 * 1024;  // the HTTP layer refuses larger bodies
constexpr std::int64_t START = 1709514000;     // 2024-03-04 09:00 in UTC+8
constexpr int UTC_OFFSET_MINUTES = 480;
constexpr const char* PUPIL = "demo";
constexpr const char* PASSWORD = "orbilo123";

class NoMedia final : public seed::MediaGenerator {
public:
    void generate(const seed::MediaJobs&, const std::filesystem::path&) override {}
};

struct Server {
    util::ManualClock clock{START};
    util::Log log{nullptr};
    util::Calendar calendar{UTC_OFFSET_MINUTES};
    std::filesystem::path folder;
    std::unique_ptr<store::sqlite::SqliteStore> store;
    std::unique_ptr<auth::PasswordHasher> hasher;
    std::unique_ptr<auth::TokenIssuer> tokens;
    std::unique_ptr<auth::Accounts> accounts;
    std::unique_ptr<notebook::Notebook> notebook;
    api::PublicUrls urls{"http://127.0.0.1:8080"};
    std::unique_ptr<api::ApiContext> context;
    api::MethodTable methods;
    std::unique_ptr<api::ApiDispatcher> dispatcher;
    std::string token;

    Server() : folder(fuzz::support::scratchDirectory() / "server") {
        app::SeedRun::Config seed;
        seed.dataFolder = folder;
        seed.utcOffsetMinutes = UTC_OFFSET_MINUTES;
        seed.passwordStrength = auth::PasswordHasher::Strength::minimal();
        seed.clock = &clock;
        NoMedia media;
        app::SeedRun::run(seed, seed::DemoCatalogue::build(PUPIL, PASSWORD), media, log);

        store = std::make_unique<store::sqlite::SqliteStore>(app::DataFolder(folder).database());
        hasher = std::make_unique<auth::PasswordHasher>(auth::PasswordHasher::Strength::minimal());
        tokens = std::make_unique<auth::TokenIssuer>(*store, clock, 30 * 86400);
        accounts = std::make_unique<auth::Accounts>(*store, clock, *hasher, *tokens);
        notebook = std::make_unique<notebook::Notebook>(*store, clock, calendar);
        context.reset(new api::ApiContext{*store, *accounts, *notebook, urls, calendar, clock});
        api::CommonMethods::addTo(methods, *context);
        api::AccountMethods::addTo(methods, *context);
        api::CourseMethods::addTo(methods, *context);
        api::NotebookMethods::addTo(methods, *context);
        dispatcher = std::make_unique<api::ApiDispatcher>(methods, *accounts, log);
        token = accounts->login(PUPIL, PASSWORD).token.accessToken;
    }
};

Server& fixture() {
    static Server* instance = new Server();
    return *instance;
}

std::string_view takeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

api::ApiDispatcher::Query queryOf(std::string_view text) {
    api::ApiDispatcher::Query query;
    while (!text.empty()) {
        const std::size_t end = text.find('&');
        const std::string_view pair = text.substr(0, end);
        const std::size_t equals = pair.find('=');
        query.emplace_back(std::string(pair.substr(0, equals)), equals == std::string_view::npos
                                                                    ? std::string()
                                                                    : std::string(pair.substr(equals + 1)));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return query;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::support::prepareProcess();
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > MOST_INPUT)
        return -1;
    Server& s = fixture();
    std::string_view rest = fuzz::support::asText(data, size);
    std::string_view method = takeLine(rest);
    std::string authorization;
    if (method.starts_with("*")) {
        method.remove_prefix(1);
        authorization = "Bearer " + s.token;
    } else if (method.starts_with("!")) {
        method.remove_prefix(1);
        authorization = "Bearer 00000000000000000000000000000000000000000000000000000000000000ff";
    }
    api::ApiDispatcher::Query query;
    if (rest.starts_with("?")) {
        std::string_view line = takeLine(rest);
        line.remove_prefix(1);
        query = queryOf(line);
    }
    const api::ApiAnswer answer = s.dispatcher->dispatch(method, rest, query, authorization, "Orbilo fuzz");
    if (fuzz::support::tracing())
        std::cerr << answer.status << " " << answer.body << "\n";

    if (answer.status == 500)
        fail("a request made the server fail inside (status 500)", answer.body);
    if (answer.status != 200 && answer.status != 404)
        fail("an unexpected status", std::to_string(answer.status));
    const auto envelope = nlohmann::ordered_json::parse(answer.body, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object())
        fail("an answer that is not a JSON object", answer.body);
    const auto state = envelope.find("State");
    if (state == envelope.end() || !state->is_number_integer() || state->get<int>() < 0 ||
        state->get<int>() > 2)
        fail("an answer without State 0, 1 or 2", answer.body);
    if (!envelope.contains("Data") || !envelope.contains("Message") || !envelope["Message"].is_string())
        fail("an answer without Data and Message", answer.body);
    return 0;
}
