#pragma once
// The error page (template "error.Page"): where every failed server call leads.
//
//   load (text, method) ... the labels "time", "error" and "method" show
//                           "时间：" + the local date and time in the long form
//                           (Wed Dec 23 11:12:46 GMT+0800 2026), "错误：" + the
//                           error text, "方法：" + the method path
//   a button's click ...... "btn5" with its name (the button disables itself),
//                           then "pag3": back to the page before the failing one
//                           (the error page adds no history entry)

#include <cstdint>
#include <string>
#include <string_view>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"

namespace pages::error {

class Page : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view TEMPLATE = "error.Page";

    Page();

    void load(const std::string& text, const std::string& method);

    // The local date and time of a wall-clock instant (ms since the epoch):
    // weekday, month, day, time, time-zone offset, year.
    static std::string longDateText(std::int64_t wallClockMs);

private:
    void clicked(orvex::events::OVEvent& event);
    void show(std::string_view label, const std::string& text);
};

}  // namespace pages::error
