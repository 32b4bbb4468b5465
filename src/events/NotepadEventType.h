#pragma once

#include <string_view>

namespace events {

// The wrong-question notebook's events; all sent bubbling.
class NotepadEventType {
public:
    // From a card whose question picture has arrived; dataA its new height. The notebook table
    // re-stacks the rows below it.
    static constexpr std::string_view ARRANGE = "ntp1";
    // From a card's revise button; dataA the card's CreateTime, dataB its ErrorId. The notebook
    // table opens revising at that card.
    static constexpr std::string_view GO_TO_REVISE = "ntp2";
    // From the close button of the revising page after the last question; no payload. The
    // revising page goes back to the notebook.
    static constexpr std::string_view CLOSE = "ntp3";
};

}  // namespace events
