#pragma once

#include <memory>
#include <string>

#include "json/JsonWriter.h"

namespace server::api {

// What a method hands back: the Data of its answer written into data(), or a whole answer written
// before and kept for every caller it fits (keep()), which is then sent as it is.
class MethodAnswer {
public:
    explicit MethodAnswer(std::string& body) : data_(body) {}

    json::JsonWriter& data() { return data_; }
    void keep(std::shared_ptr<const std::string> whole) { kept_ = std::move(whole); }
    const std::shared_ptr<const std::string>& kept() const { return kept_; }

private:
    json::JsonWriter data_;
    std::shared_ptr<const std::string> kept_;
};

}  // namespace server::api
