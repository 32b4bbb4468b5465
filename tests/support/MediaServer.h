#pragma once
// The committed asset files as remote pictures, over http or https, on 127.0.0.1:
// GET /media/<file below assets/> answers the file (404 for one the assets lack). An https
// server has a self-signed certificate of its own; trust(client) makes a client trust it.
//
//   test::MediaServer secure(test::MediaServer::Scheme::Https);
//   secure.trust(bed.client);
//   picture->loadURLContent(secure.media("material/notepad/open/Button@2x.png"));

#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/TestHttpServer.h"
#include "support/SelfSignedCertificate.h"

namespace test {

class MediaServer {
public:
    enum class Scheme { Http, Https };

    explicit MediaServer(Scheme scheme);

    // "http://127.0.0.1:port/media/<file>" or the same with https.
    std::string media(const std::string& assetFile) const;
    // Makes the client trust this server's certificate (nothing for http).
    void trust(platform::net::HttpClient& client) const;

private:
    Scheme scheme_;
    std::unique_ptr<SelfSignedCertificate> certificate_;
    std::unique_ptr<nettest::TestHttpServer> server_;
};

}  // namespace test
