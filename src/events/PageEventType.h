#pragma once

#include <string_view>

namespace events {

// Navigation between the pages under the document root; all sent bubbling. The
// page turner of the root handles "pag1" to "pag4"; a slide sends "pag6" to "pag9"
// from the page it moves.
class PageEventType {
public:
    // dataA the template name: the first page of the run, at once, no history.
    static constexpr std::string_view CREATE_PAGE = "pag1";
    // dataA the template name, dataB the direction (1 forward; -1, or none, backward).
    static constexpr std::string_view GO_TO_PAGE = "pag2";
    // Back to the page recorded last in the history; no payload.
    static constexpr std::string_view GO_BACK_TO_PAGE = "pag3";
    // Accepted by the page turner, which does nothing with it.
    static constexpr std::string_view GO_HOME = "pag4";
    // Handled by nothing.
    static constexpr std::string_view POP_PAGE = "pag5";
    // From the page that starts sliding in; dataA its name.
    static constexpr std::string_view TURN_PAGE_IN = "pag6";
    // From the page that is in place; dataA its name (none after "pag1").
    static constexpr std::string_view TURN_PAGE_IN_COMPLETED = "pag7";
    // From the page that starts sliding out; dataA its name.
    static constexpr std::string_view TURN_PAGE_OUT = "pag8";
    // From the page that has slid out, just before it is removed; dataA its name.
    static constexpr std::string_view TURN_PAGE_OUT_COMPLETED = "pag9";
};

}  // namespace events
