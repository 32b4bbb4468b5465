/*
 * Stores, reads and removes secrets by key through libsecret, blocking the calling thread under a
 * timeout. put, get and remove take the same path: create a Call, start the asynchronous libsecret
 * function with its cancellable and onDone, run wait(), and give the result to the matching finish
 * function. Errors go through outcome(), which tells an absent service from a failed request. The
 * Call must exist before the libsecret function starts and live until wait() has returned.
 */
#include "platform/secrets/CredentialStore.h"

#include <libsecret/secret.h>

#include <string>

namespace platform::secrets {

namespace {

// Static, so the pointer stays valid for asynchronous calls. The attribute list ends with the null
// entry.
const SecretSchema* schema() {
    static const SecretSchema definition = {CredentialStore::SCHEMA,
                                            SECRET_SCHEMA_NONE,
                                            {{CredentialStore::KEY_ATTRIBUTE, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                             {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                            0,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr};
    return &definition;
}

// One libsecret call run to its end on a private main context (as libsecret's
// own *_sync functions do), cancelled when the timeout passes first.
class Call {
public:
    // Pushing the context makes asynchronous work started afterwards on this thread report to it.
    // wait() runs that context alone, so the caller's own main loop sources do not fire meanwhile.
    explicit Call(std::chrono::milliseconds timeout)
        : context_(g_main_context_new()), cancellable_(g_cancellable_new()) {
        g_main_context_push_thread_default(context_);
        timer_ = g_timeout_source_new(static_cast<guint>(timeout.count()));
        g_source_set_callback(timer_, &Call::onTimeout, this, nullptr);
        g_source_attach(timer_, context_);
    }

    // The timer goes first, as its callback holds this pointer. The context is popped before its
    // reference is dropped.
    ~Call() {
        g_source_destroy(timer_);
        g_source_unref(timer_);
        if (result_)
            g_object_unref(result_);
        g_object_unref(cancellable_);
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    // The timer and libsecret hold the object's address, so it must not be copied.
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    GCancellable* cancellable() const { return cancellable_; }
    static void onDone(GObject*, GAsyncResult* result, gpointer self) {
        auto* call = static_cast<Call*>(self);
        // The result is only lent for the duration of the callback, so a reference is taken; the
        // destructor releases it.
        call->result_ = G_ASYNC_RESULT(g_object_ref(result));
    }

    // A timeout does not end the loop by itself: onTimeout cancels the operation, which then
    // completes with an error through onDone. The finish function thus has a result to work on in
    // both cases.
    GAsyncResult* wait() {
        while (!result_) g_main_context_iteration(context_, TRUE);
        return result_;
    }
    bool timedOut() const { return timedOut_; }

private:
    static gboolean onTimeout(gpointer self) {
        auto* call = static_cast<Call*>(self);
        call->timedOut_ = true;
        g_cancellable_cancel(call->cancellable_);
        return G_SOURCE_REMOVE;
    }

    GMainContext* context_;
    GCancellable* cancellable_;
    GSource* timer_ = nullptr;
    GAsyncResult* result_ = nullptr;
    bool timedOut_ = false;
};

// Errors meaning that no service is there to answer.
bool meansUnavailable(const GError* error) {
    if (error->domain == G_DBUS_ERROR) {
        // Other bus errors, such as denied access, mean that something answered, and count as
        // Failed.
        switch (error->code) {
            case G_DBUS_ERROR_SERVICE_UNKNOWN:
            case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
            case G_DBUS_ERROR_NO_REPLY:
            case G_DBUS_ERROR_TIMEOUT:
            case G_DBUS_ERROR_TIMED_OUT:
            case G_DBUS_ERROR_DISCONNECTED:
            case G_DBUS_ERROR_NO_SERVER:
            case G_DBUS_ERROR_FILE_NOT_FOUND:
            case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
            case G_DBUS_ERROR_SPAWN_FAILED:
            case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
            case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
            case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
            case G_DBUS_ERROR_ADDRESS_IN_USE:
            // The bus name has an owner, but it does not offer the expected interface.
            case G_DBUS_ERROR_UNKNOWN_METHOD:
            case G_DBUS_ERROR_UNKNOWN_OBJECT:
            case G_DBUS_ERROR_UNKNOWN_INTERFACE:
                return true;
            default:
                return false;
        }
    }
    // Connecting to the bus itself failed (no socket, no address).
    return error->domain == G_IO_ERROR;
}

// Turns a non-null error into a result and frees it. Messages name the key but not the secret;
// what is a verb, as in: cannot read "mail".
SecretResult outcome(GError* error, const Call& call, std::string_view key, const char* what) {
    SecretResult result;
    // Checked first, because the cancellation after a timeout arrives as an ordinary I/O error and
    // would lose the clearer message.
    if (call.timedOut()) {
        result.status = SecretStatus::Unavailable;
        result.message = std::string("secrets: no credential service answered in time to ") + what + " \"" +
                         std::string(key) + "\"";
    } else {
        result.status = meansUnavailable(error) ? SecretStatus::Unavailable : SecretStatus::Failed;
        result.message =
            std::string("secrets: cannot ") + what + " \"" + std::string(key) + "\": " + error->message;
    }
    g_error_free(error);
    return result;
}

}  // namespace

// Zero or a negative timeout selects the default, which also keeps the unsigned cast in Call from
// wrapping.
CredentialStore::CredentialStore(std::chrono::milliseconds timeout)
    : timeout_(timeout.count() > 0 ? timeout : DEFAULT_TIMEOUT) {}

SecretResult CredentialStore::put(std::string_view key, std::string_view secret) {
    // A string_view need not end in a null character, which the C functions require, hence the
    // copies.
    const std::string keyText(key);
    const std::string secretText(secret);
    const std::string label = "Orbilo credential " + keyText;
    Call call(timeout_);
    // The label is for people browsing their keyring; lookups go by the key attribute. Storing
    // under an existing key replaces its secret.
    secret_password_store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secretText.c_str(),
                          call.cancellable(), &Call::onDone, &call, KEY_ATTRIBUTE, keyText.c_str(), nullptr);
    GError* error = nullptr;
    const gboolean stored = secret_password_store_finish(call.wait(), &error);
    if (error)
        return outcome(error, call, key, "store");
    if (!stored)
        return SecretResult{
            SecretStatus::Failed, {}, "secrets: the service refused to store \"" + keyText + "\""};
    return SecretResult{SecretStatus::Ok, {}, {}};
}

SecretResult CredentialStore::get(std::string_view key) {
    const std::string keyText(key);
    Call call(timeout_);
    secret_password_lookup(schema(), call.cancellable(), &Call::onDone, &call, KEY_ATTRIBUTE, keyText.c_str(),
                           nullptr);
    GError* error = nullptr;
    gchar* password = secret_password_lookup_finish(call.wait(), &error);
    if (error)
        return outcome(error, call, key, "read");
    // No password and no error means that nothing is stored under the key; an empty secret still
    // counts as Ok.
    if (!password)
        return SecretResult{SecretStatus::NotFound, {}, {}};
    SecretResult result{SecretStatus::Ok, password, {}};
    secret_password_free(password);  // wipes the copy libsecret made
    return result;
}

SecretResult CredentialStore::remove(std::string_view key) {
    const std::string keyText(key);
    Call call(timeout_);
    secret_password_clear(schema(), call.cancellable(), &Call::onDone, &call, KEY_ATTRIBUTE, keyText.c_str(),
                          nullptr);
    GError* error = nullptr;
    const gboolean removed = secret_password_clear_finish(call.wait(), &error);
    if (error)
        return outcome(error, call, key, "remove");
    // False without an error means nothing matched, so removing a key twice gives Ok and then
    // NotFound.
    return SecretResult{removed ? SecretStatus::Ok : SecretStatus::NotFound, {}, {}};
}

}  // namespace platform::secrets
