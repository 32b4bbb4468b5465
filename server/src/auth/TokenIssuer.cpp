/*
 * Issues random bearer tokens and finds the user behind one. The store gets only the token's hash:
 * mint() makes the token and its record, issue() adds the user and saves the record, and userOf()
 * hashes the presented token again to look it up.
 */
#include "auth/TokenIssuer.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>

#include "util/Hex.h"

namespace server::auth {

TokenIssuer::TokenIssuer(store::Store& store, const util::Clock& clock, std::int64_t lifetimeSeconds)
    : store_(store), clock_(clock), lifetime_(lifetimeSeconds) {}

std::string TokenIssuer::hashOf(std::string_view accessToken) {
    unsigned char digest[32];
    // The hash covers the hex text, not the bytes it encodes, so the same digits in another letter
    // case hash differently.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(accessToken.data()),
                       accessToken.size(), nullptr, 0);
    return util::Hex::encode(digest, sizeof digest);
}

std::pair<IssuedToken, store::TokenRecord> TokenIssuer::mint() const {
    unsigned char random[32];
    randombytes_buf(random, sizeof random);
    IssuedToken token{util::Hex::encode(random, sizeof random), clock_.now() + lifetime_};
    sodium_memzero(random, sizeof random);
    // Must come before the return, which moves the token's text away.
    store::TokenRecord record{hashOf(token.accessToken), 0, token.expires};
    return {std::move(token), std::move(record)};
}

IssuedToken TokenIssuer::issue(std::int64_t userId) {
    auto [token, record] = mint();
    record.userId = userId;
    store_.removeExpiredTokens(clock_.now());
    store_.addToken(record);
    return token;
}

std::optional<std::int64_t> TokenIssuer::userOf(std::string_view authorization) {
    std::size_t blank = authorization.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view scheme = authorization.substr(0, blank);
    std::string_view value = authorization.substr(blank + 1);
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    // 32 random bytes make 64 hex digits; anything else is turned away without a store lookup.
    if (!equalsIgnoringCase(scheme, TOKEN_TYPE) || value.size() != 64 || !util::Hex::decode(value)) {
        return std::nullopt;
    }
    std::string hash = hashOf(value);
    auto token = store_.token(hash);
    if (!token) {
        return std::nullopt;
    }
    // A token minted at 1000 with a lifetime of 60 is refused from 1060 on, and is deleted when it
    // is next presented.
    if (token->expires <= clock_.now()) {
        store_.removeToken(hash);
        return std::nullopt;
    }
    return token->userId;
}

}  // namespace server::auth
