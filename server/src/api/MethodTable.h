#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "api/ApiCall.h"

namespace server::api {

// Server methods by their path under /api/ ("Course/GetCourse"). A handler returns the answer's
// Data; it throws util::Refusal for State 0 and BadRequest for State 2.
class MethodTable {
public:
    using Handler = std::function<nlohmann::ordered_json(ApiCall&)>;

    void add(std::string name, Handler handler);
    const Handler* find(std::string_view name) const;

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace server::api
