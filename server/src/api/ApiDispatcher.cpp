/*
 * Carries one call from its method name to an HTTP status and an envelope. Query and body fields
 * are merged into one parameter object, and the handler then either adds its data to an envelope
 * already begun or hands over a kept one. What the handler throws decides which failure envelope
 * is sent instead.
 */
#include "api/ApiDispatcher.h"

#include <optional>

#include "api/BadRequest.h"
#include "api/Envelope.h"
#include "util/JsonDepth.h"
#include "util/Refusal.h"

namespace server::api {

namespace {

bool blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The fields of a body, which must be a JSON object or null. Nothing for any other body, also one
// nested too deeply to be parsed safely: that is refused with the same answer as any malformed body.
std::optional<nlohmann::ordered_json> bodyFields(std::string_view body) {
    if (util::JsonDepth::exceeds(body)) {
        return std::nullopt;
    }
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value; this matters because dispatch calls here outside its try block.
    auto parsed = nlohmann::ordered_json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !(parsed.is_object() || parsed.is_null())) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

ApiAnswer ApiDispatcher::dispatch(std::string_view method, std::string_view body, const Query& query,
                                  std::string authorization, std::string userAgent) const {
    const MethodTable::Handler* handler = methods_.find(method);
    if (handler == nullptr) {
        return {404, Envelope::refused("接口不存在")};
    }
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : query) {
        values[key] = value;
    }
    if (!blank(body)) {
        auto fields = bodyFields(body);
        if (!fields) {
            return {200, Envelope::failed("请求格式错误")};
        }
        // Body fields replace query fields of the same name: PageSize=5 in the query and
        // {"PageSize": 10} in the body leave the number 10. A null body adds nothing.
        if (fields->is_object()) {
            for (auto& [key, value] : fields->items()) {
                values[key] = std::move(value);
            }
        }
    }
    ApiCall call(Params(std::move(values)), std::move(authorization), std::move(userAgent), accounts_);
    try {
        std::string envelope(Envelope::SUCCESS_HEAD);
        MethodAnswer answer(envelope);
        (*handler)(call, answer);
        // A kept answer is already a whole envelope, so the text begun above is dropped and no
        // tail is added.
        if (answer.kept()) {
            return {200, {}, answer.kept()};
        }
        envelope += Envelope::SUCCESS_TAIL;
        return {200, std::move(envelope), nullptr};
    } catch (const util::Refusal& refusal) {
        return {200, Envelope::refused(refusal.what())};
    } catch (const BadRequest& bad) {
        return {200, Envelope::failed(bad.what())};
    } catch (const std::exception& error) {
        // The detail goes to the log only, and the caller gets a fixed text. This handler must
        // stay last, because BadRequest is a std::exception too.
        log_.line(std::string("error in ") + std::string(method) + ": " + error.what());
        return {500, Envelope::failed("服务器内部错误")};
    }
}

}  // namespace server::api
