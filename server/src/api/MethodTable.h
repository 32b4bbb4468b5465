#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "api/ApiCall.h"
#include "api/MethodAnswer.h"

namespace server::api {

// Server methods by their path under /api/ ("Course/GetCourse"). A handler writes the answer's Data
// (or hands a kept answer); it throws util::Refusal for State 0 and BadRequest for State 2, and what
// it wrote until then is dropped.
class MethodTable {
public:
    using Handler = std::function<void(ApiCall&, MethodAnswer&)>;

    void add(std::string name, Handler handler);
    const Handler* find(std::string_view name) const;

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace server::api
