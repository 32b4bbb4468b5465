/*
 * Registers the login and registration handlers, which differ only in the accounts call they make
 * and both answer with the object that Answers::session writes.
 */
#include "api/AccountMethods.h"

#include "api/Answers.h"

namespace server::api {

// The handlers capture context by reference, so it must outlive the table they are added to.
void AccountMethods::addTo(MethodTable& table, ApiContext& context) {
    table.add("Account/StudentLogin", [&context](ApiCall& call, MethodAnswer& answer) {
        auth::Session session =
            context.accounts.login(call.params().text("UserName"), call.params().text("Password"));
        Answers::session(answer.data(), session, context.urls, context.clock.now());
    });
    table.add("Common/Register", [&context](ApiCall& call, MethodAnswer& answer) {
        auth::Session session =
            context.accounts.registerUser(call.params().text("UserName"), call.params().text("Password"));
        Answers::session(answer.data(), session, context.urls, context.clock.now());
    });
}

}  // namespace server::api
