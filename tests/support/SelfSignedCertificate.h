#pragma once
// A fresh key and a certificate for 127.0.0.1 signed by that key, which no system store
// trusts: for a TLS server in the test process (httplib::SSLServer takes cert() and key()),
// and, through pem(), for a client told to trust it.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace test {

class SelfSignedCertificate {
public:
    SelfSignedCertificate();
    ~SelfSignedCertificate();
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    X509* cert() const { return cert_; }
    EVP_PKEY* key() const { return key_; }
    // The certificate as PEM text.
    std::string pem() const;

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
};

}  // namespace test
