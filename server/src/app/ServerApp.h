#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/ApiContext.h"
#include "api/ApiDispatcher.h"
#include "api/MethodTable.h"
#include "app/DataFolder.h"
#include "app/ServerConfig.h"
#include "auth/Accounts.h"
#include "auth/PasswordHasher.h"
#include "auth/TokenIssuer.h"
#include "http/HttpServer.h"
#include "http/StaticFiles.h"
#include "notebook/Notebook.h"
#include "store/Store.h"
#include "util/Calendar.h"
#include "util/Log.h"
#include "util/SystemClock.h"

namespace server::app {

// The whole server wired together: the store on the data folder, the services, the method table and
// the HTTP server. bind() takes the port, serve() answers until stop().
class ServerApp {
public:
    explicit ServerApp(ServerConfig config);
    ~ServerApp();

    int bind();
    void serve();
    void stop();

    const std::string& publicUrl() const { return urls_.base(); }
    store::Store& store() { return *store_; }
    util::Log& log() { return log_; }

private:
    ServerConfig config_;
    DataFolder folder_;
    util::SystemClock systemClock_;
    util::Log log_;
    util::Calendar calendar_;
    std::unique_ptr<store::Store> store_;
    std::unique_ptr<util::Clock> testClock_;
    const util::Clock& clock_;
    auth::PasswordHasher hasher_;
    auth::TokenIssuer tokens_;
    auth::Accounts accounts_;
    notebook::Notebook notebook_;
    api::PublicUrls urls_;
    api::ApiContext context_;
    api::MethodTable methods_;
    api::ApiDispatcher dispatcher_;
    http::StaticFiles media_;
    http::StaticFiles releases_;
    std::unique_ptr<http::HttpServer> http_;
};

}  // namespace server::app
