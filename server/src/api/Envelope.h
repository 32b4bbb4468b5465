#pragma once

#include <string>
#include <string_view>

namespace server::api {

// The answer of every method: {"State":1|0|2,"Data":...,"Message":"..."}, compact.
class Envelope {
public:
    static constexpr int SUCCESS = 1;
    // The dispatcher uses this for a Refusal and for an unknown method.
    static constexpr int REFUSED = 0;
    // Used for malformed requests and for unexpected exceptions.
    static constexpr int FAILED = 2;

    // A success is this, its Data, then SUCCESS_TAIL.
    static constexpr std::string_view SUCCESS_HEAD = "{\"State\":1,\"Data\":";
    static constexpr std::string_view SUCCESS_TAIL = ",\"Message\":\"\"}";

    static std::string refused(std::string_view message);
    static std::string failed(std::string_view message);

private:
    static std::string withoutData(int state, std::string_view message);
};

}  // namespace server::api
