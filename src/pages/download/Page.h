#pragma once
// The download page (template download.Page): every download task as a card under the
// grade, subject and version choosers, the tick box that selects them all, the buttons
// that start, stop and delete the selected ones, and the free space at the bottom right.
//
//   created ..... "getCourse" is asked (broadcast, no cache lookup) only so that the
//                 choosers get their entries; the list does not depend on it
//   "goBack" .... asks "getCourse" the same way again, then "pag3"
//
// The tasks live in the director and go on downloading when the page is left.

#include <string_view>

#include "pages/download/VolumeChecker.h"

namespace pages::download {

class Page : public VolumeChecker {
public:
    static constexpr std::string_view TEMPLATE = "download.Page";
    static constexpr std::string_view GO_BACK = "goBack";
    static constexpr const char* PROVIDER = "getCourse";
    static constexpr int PAGE_NUMBER = 1;
    static constexpr int PAGE_SIZE = 1000;

    Page();

private:
    void childrenReady(orvex::events::OVEvent& event);
    void goBack(orvex::events::OVEvent& event);
    void requestCourses();
};

}  // namespace pages::download
