/*
 * Builds an X.509 certificate in memory with OpenSSL, signs it with its own new key, and can write
 * it out as PEM text; the object owns both and frees them.
 */
#include "support/SelfSignedCertificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace test {

namespace {

void addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as issuer and as subject, since it is both.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    if (X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value)) {
        X509_add_ext(cert, extension, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(extension);
    }
}

}  // namespace

SelfSignedCertificate::SelfSignedCertificate() {
    key_ = EVP_EC_gen("P-256");
    cert_ = X509_new();
    // The value 2 stands for X.509 version 3, which extensions need.
    X509_set_version(cert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert_), 0);
    // Valid for one hour from now.
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert_, name);
    // A client checks the address against the alternative names; being its own issuer,
    // the certificate is a trust anchor once trusted.
    addExtension(cert_, NID_subject_alt_name, "IP:127.0.0.1");
    addExtension(cert_, NID_basic_constraints, "critical,CA:TRUE");
    // Signing comes last: the signature covers all the fields set above.
    X509_sign(cert_, key_, EVP_sha256());
}

SelfSignedCertificate::~SelfSignedCertificate() {
    X509_free(cert_);
    EVP_PKEY_free(key_);
}

std::string SelfSignedCertificate::pem() const {
    BIO* memory = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(memory, cert_);
    char* data = nullptr;
    const long size = BIO_get_mem_data(memory, &data);
    // data points into the BIO's own buffer, so the text is copied out before the BIO is freed.
    std::string text(data, std::size_t(size));
    BIO_free(memory);
    return text;
}

}  // namespace test
