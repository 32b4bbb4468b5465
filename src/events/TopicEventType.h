#pragma once

#include <string_view>

namespace events {

// The chapter table's row events, sent bubbling by a topic row and handled by the list.
//   APPEND_SECTIONS .. unfold the topic: dataA the topic row's data, dataB the text of the
//                      topic's video play XML
//   REMOVE_SECTIONS .. fold it: dataA the topic row's data
class TopicEventType {
public:
    static constexpr std::string_view APPEND_SECTIONS = "tpic1";
    static constexpr std::string_view REMOVE_SECTIONS = "tpic2";
};

}  // namespace events
