/*
 * Registers users, logs them in and resolves their tokens, with hashing, tokens and throttling
 * left to its collaborators. Cheap checks come before the password hash, and a session is returned
 * only once its token has been issued. Login failures are counted per name in the store.
 */
#include "auth/Accounts.h"

#include "auth/AccountRules.h"
#include "util/Refusal.h"

namespace server::auth {

namespace {

constexpr const char* WRONG_CREDENTIALS = "用户名或密码错误";

}  // namespace

Accounts::Accounts(store::Store& store, const util::Clock& clock, PasswordHasher& hasher, TokenIssuer& tokens)
    : store_(store), clock_(clock), hasher_(hasher), tokens_(tokens), throttle_(store, clock) {}

Session Accounts::registerUser(std::string_view name, std::string_view password) {
    if (auto refusal = AccountRules::checkName(name)) {
        throw util::Refusal(*refusal);
    }
    if (auto refusal = AccountRules::checkPassword(password)) {
        throw util::Refusal(*refusal);
    }
    // Checked before hashing so that a taken name costs no Argon2 run; addUser settles races.
    if (store_.userByName(name)) {
        throw util::Refusal("用户名已存在");
    }
    store::UserRecord user;
    user.name = std::string(name);
    user.passwordHash = hasher_.hash(password);
    user.created = clock_.now();
    // The user and its token are one write: a sign-up interrupted at any point leaves either the
    // whole account (whose owner can log in) or nothing, never a name taken without a session.
    auto [token, record] = tokens_.mint();
    // No id means that another registration took the name after the check above, so it gets the
    // same refusal.
    auto id = store_.addUserWithToken(user, record, tokens_.now());
    if (!id) {
        throw util::Refusal("用户名已存在");
    }
    user.id = *id;
    return Session{user, std::move(token)};
}

Session Accounts::login(std::string_view name, std::string_view password) {
    if (name.empty()) {
        throw util::Refusal("请填写名称");
    }
    if (password.empty()) {
        throw util::Refusal("请填写密码");
    }
    // Values that registration would refuse can't belong to an account, so they fail without a
    // hash run or a throttle entry.
    if (!AccountRules::couldExist(name, password)) {
        throw util::Refusal(WRONG_CREDENTIALS);
    }
    if (std::int64_t wait = throttle_.waitFor(name); wait > 0) {
        throw util::Refusal("登录失败次数过多，请" + std::to_string(wait) + "秒后再试");
    }
    auto user = store_.userByName(name);
    // An unknown name and a wrong password count as the same failure and give the same text, so
    // the answer doesn't tell whether the name exists.
    if (!user || !hasher_.verify(user->passwordHash, password)) {
        throttle_.failed(name);
        throw util::Refusal(WRONG_CREDENTIALS);
    }
    // Reported only after the right password. The throttle is not reset in this case.
    if (user->disabled) {
        throw util::Refusal("账号已停用");
    }
    throttle_.succeeded(name);
    // Only here is the plain password at hand and known to be right, so an outdated hash is
    // renewed at login.
    if (hasher_.needsRehash(user->passwordHash)) {
        user->passwordHash = hasher_.hash(password);
        store_.setPasswordHash(user->id, user->passwordHash);
    }
    return Session{*user, tokens_.issue(user->id)};
}

std::optional<std::int64_t> Accounts::userOf(std::string_view authorization) {
    if (authorization.empty()) {
        return std::nullopt;
    }
    return tokens_.userOf(authorization);
}

std::int64_t Accounts::ensureUser(std::string_view name, std::string_view password) {
    if (auto refusal = AccountRules::checkName(name)) {
        throw util::Refusal(*refusal);
    }
    if (auto refusal = AccountRules::checkPassword(password)) {
        throw util::Refusal(*refusal);
    }
    // Both branches below need the hash, so it is made before the lookup. For an existing user
    // only the password hash is replaced.
    std::string hash = hasher_.hash(password);
    if (auto existing = store_.userByName(name)) {
        store_.setPasswordHash(existing->id, hash);
        return existing->id;
    }
    store::UserRecord user;
    user.name = std::string(name);
    user.passwordHash = hash;
    user.created = clock_.now();
    auto id = store_.addUser(user);
    if (!id) {
        throw util::Refusal("用户名已存在");
    }
    return *id;
}

}  // namespace server::auth
