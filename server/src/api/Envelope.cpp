/*
 * Writes the complete answer of a call that has no data to return, with an empty object as Data so
 * that all three fields are present whichever state is passed in.
 */
#include "api/Envelope.h"

#include "json/JsonWriter.h"

namespace server::api {

std::string Envelope::withoutData(int state, std::string_view message) {
    std::string answer;
    json::JsonWriter(answer)
        .beginObject()
        .field("State", state)
        .key("Data")
        .beginObject()
        .endObject()
        .field("Message", message)
        .endObject();
    return answer;
}

std::string Envelope::refused(std::string_view message) {
    return withoutData(REFUSED, message);
}

std::string Envelope::failed(std::string_view message) {
    return withoutData(FAILED, message);
}

}  // namespace server::api
