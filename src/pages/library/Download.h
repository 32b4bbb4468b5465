#pragma once
// The download-list button (template library.Download): its label "number" shows how
// many download tasks the director holds; a click opens the download page forward.
// Neither home page offers it: their side bars leave its node commented out.

#include "orvex/ui/elements/element/Element.h"

namespace pages::library {

class Download : public orvex::ui::elements::element::Element {
public:
    static constexpr const char* DOWNLOAD_TEMPLATE = "download.Page";

    Download();

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
};

}  // namespace pages::library
