#pragma once

#include <string>
#include <vector>

#include "api/PublicUrls.h"
#include "store/ExampleRecord.h"
#include "store/TopicRecord.h"
#include "store/VideoRecord.h"

namespace server::api {

// The video play XML of a topic: a root element holding, in order, one movie element per video
// (addresses of its three qualities, its worked examples as exam children with their moment in
// milliseconds) and, before a movie, an interval element for the examples shown before it starts.
// The root carries no status attribute: downloads of its videos start from the ready state.
class PlayXml {
public:
    static std::string build(const store::TopicRecord& topic, const std::vector<store::VideoRecord>& videos,
                             const std::vector<store::ExampleRecord>& examples, const PublicUrls& urls);

    // "18" for whole seconds, "18.5" otherwise.
    static std::string number(double value);
};

}  // namespace server::api
