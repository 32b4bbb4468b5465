#pragma once
// The download-list button (template library.Download), below the notebook button of
// both side bars: its badge label "taskCount" shows how many download tasks the director
// holds, from the moment its children exist and after every change the director
// announces ("dlod5": a task created, deleted or finished) while the button is on
// screen; a click opens the download page forward. (The badge is not called "number":
// the catalogue's counter beside the side bar has that name.)

#include "orvex/ui/elements/element/Element.h"

namespace pages::library {

class Download : public orvex::ui::elements::element::Element {
public:
    static constexpr const char* DOWNLOAD_TEMPLATE = "download.Page";
    static constexpr const char* COUNT = "taskCount";

    Download();

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void tasksChanged(orvex::events::OVEvent& event);
    void showCount();
    void clicked(orvex::events::OVEvent& event);
};

}  // namespace pages::library
