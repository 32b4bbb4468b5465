/*
 * Builds the sign-up from the interface's other operations, so each database implementation can
 * inherit it.
 */
#include "store/Store.h"

namespace server::store {

std::optional<std::int64_t> Store::addUserWithToken(const UserRecord& user, const TokenRecord& token,
                                                    std::int64_t now) {
    std::optional<std::int64_t> id;
    inTransaction([&] {
        id = addUser(user);
        if (!id) {
            return;
        }
        removeExpiredTokens(now);
        // The user's id exists only now, so a copy of the token receives it.
        TokenRecord first = token;
        first.userId = *id;
        addToken(first);
    });
    return id;
}

}  // namespace server::store
