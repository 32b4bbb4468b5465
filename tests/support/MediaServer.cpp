/*
 * Serves files from the source tree's assets folder through one GET route. The constructor picks a
 * plain or a TLS server, installs the route and starts listening, so media() can name the bound
 * port as soon as the object exists.
 */
#include "support/MediaServer.h"

#include <filesystem>

#include "support/ApplicationTemplates.h"

namespace test {

namespace stdfs = std::filesystem;

MediaServer::MediaServer(Scheme scheme) : scheme_(scheme) {
    if (scheme_ == Scheme::Https) {
        certificate_ = std::make_unique<SelfSignedCertificate>();
        // SSLServer gets raw pointers; certificate_ is declared before server_, so it is destroyed
        // after the server that was given them.
        server_ = std::make_unique<nettest::TestHttpServer>(
            std::make_unique<httplib::SSLServer>(certificate_->cert(), certificate_->key()));
    } else {
        server_ = std::make_unique<nettest::TestHttpServer>();
    }
    httplib::Server& http = server_->server();
    http.set_logger([](const httplib::Request&, const httplib::Response&) {});
    // One request per connection, so that stopping never waits for an idle keep-alive.
    http.set_keep_alive_max_count(1);
    http.Get(R"(/media/(.*))", [](const httplib::Request& request, httplib::Response& response) {
        const std::string relative = request.matches[1];
        const stdfs::path file = stdfs::path(ORBILO_SOURCE_DIR) / "assets" / relative;
        // Two dots anywhere in the path mean 404, even in a name such as "a..b.png"; so do a
        // folder and a missing file.
        if (relative.find("..") != std::string::npos || !stdfs::is_regular_file(file)) {
            response.status = 404;
            return;
        }
        // The type is fixed, whatever the file's extension.
        response.set_content(readFile(file), "image/png");
    });
    server_->start(scheme_ == Scheme::Https);
}

std::string MediaServer::media(const std::string& assetFile) const {
    return std::string(scheme_ == Scheme::Https ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(server_->port()) + "/media/" + assetFile;
}

void MediaServer::trust(platform::net::HttpClient& client) const {
    if (certificate_)
        client.trustCertificates(certificate_->pem());
}

}  // namespace test
