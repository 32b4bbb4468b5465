/*
 * Joins the base address, a fixed folder and an encoded path into absolute addresses.
 */
#include "api/PublicUrls.h"

namespace server::api {

PublicUrls::PublicUrls(std::string base) : base_(std::move(base)) {
    while (!base_.empty() && base_.back() == '/') {
        base_.pop_back();
    }
}

std::string PublicUrls::encodePath(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : path) {
        // char may be signed; as an unsigned byte the value shifts to a valid digit index. A
        // space, 0x20, becomes "%20". "%" is encoded too, so paths must arrive unencoded.
        auto byte = static_cast<unsigned char>(c);
        bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                     (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                     byte == '~' || byte == '/';
        if (plain) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(digits[byte >> 4]);
            encoded.push_back(digits[byte & 0x0F]);
        }
    }
    return encoded;
}

std::string PublicUrls::media(std::string_view path) const {
    if (path.empty()) {
        return {};
    }
    return base_ + "/media/" + encodePath(path);
}

std::string PublicUrls::releaseFolder(std::string_view version) const {
    return base_ + "/releases/" + encodePath(version);
}

}  // namespace server::api
