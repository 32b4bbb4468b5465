#pragma once
// Lowest level of a server request: builds the HTTP request of one server method, sends
// it as a JSON transfer (the platform reads the body off the loop thread and hands the
// answers back in the order they arrived) and, when the transfer ends, takes the request
// out of the in-flight list before anything else happens (so the busy prompt's unlock,
// sent later in the same turn, already sees the list without it). A request stays in the
// list while its answer is being read.
//
// One object serves one request; it is owned through std::shared_ptr (the in-flight list,
// or a deferred delivery) and keeps itself alive while it handles the end of its transfer.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/HttpFailure.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/JsonBody.h"

namespace orvex::data::provider::JSON {

class JSONLoader : public std::enable_shared_from_this<JSONLoader> {
public:
    JSONLoader() = default;
    virtual ~JSONLoader();
    JSONLoader(const JSONLoader&) = delete;
    JSONLoader& operator=(const JSONLoader&) = delete;

    // method + "?" + key=value&... in the object's own key order, keys and values
    // percent-encoded; the method path alone when there is nothing to add.
    static std::string composeURL(const std::string& method, const nlohmann::ordered_json& parameters);

    // type "GET": base URL + composeURL(method, parameter text parsed); otherwise a POST of
    // the parameter text ("{}" when empty) to base URL + method. Headers: User-Agent,
    // Authorization (when set), Content-Type application/json.
    static platform::net::HttpRequest createRequest(const std::string& method,
                                                    const std::string& parameterText,
                                                    const std::string& type);

    // The server method path of this request ("Course/GetCourse").
    const std::string& method() const { return method_; }
    bool loading() const { return transfer_.active(); }

    // Stops listening to the transfer (aborting it) and leaves the in-flight list.
    virtual void destroy();

protected:
    // Starts the transfer; its end arrives later through onAnswer or onFailure.
    void load(platform::net::HttpRequest request);

    // Called after the request has left the in-flight list, with the body as read.
    virtual void onAnswer(platform::net::JsonBody body) = 0;
    virtual void onFailure(const platform::net::HttpFailure& failure) = 0;

    std::string method_;

private:
    void endTransfer();

    platform::net::HttpTransfer transfer_;
};

}  // namespace orvex::data::provider::JSON
