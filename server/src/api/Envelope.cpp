/*
 * Serialises the wrapper shared by all answers; the public functions differ in the state and in
 * whether they fill the data or the message.
 */
#include "api/Envelope.h"

namespace server::api {

// The text is dumped on one line, with non-ASCII characters left as UTF-8 instead of being
// escaped.
std::string Envelope::make(int state, nlohmann::ordered_json data, std::string_view message) {
    nlohmann::ordered_json answer;
    answer["State"] = state;
    answer["Data"] = std::move(data);
    answer["Message"] = std::string(message);
    // Replace, not throw, should a text ever carry malformed UTF-8.
    return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Envelope::success(nlohmann::ordered_json data) {
    return make(SUCCESS, std::move(data), "");
}

std::string Envelope::refused(std::string_view message) {
    return make(REFUSED, nlohmann::ordered_json::object(), message);
}

std::string Envelope::failed(std::string_view message) {
    return make(FAILED, nlohmann::ordered_json::object(), message);
}

}  // namespace server::api
