/*
 * Fills three labels with the time, text and method of a failure, and turns a button click into
 * the way back. load() takes the current time, has longDateText() write it out, and hands each
 * line to show().
 */
#include "pages/error/Page.h"

#include <chrono>
#include <ctime>

#include "events/PageEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/ui/elements/label/Label.h"
#include "platform/loop/Loop.h"

namespace pages::error {

using orvex::events::ButtonEventType;
using orvex::ui::elements::label::Label;

Page::Page() {
    attachEvent(ButtonEventType::CLICK, this, &Page::clicked);
}

std::string Page::longDateText(std::int64_t wallClockMs) {
    // Whole seconds only: 1999 ms becomes 1.
    std::time_t seconds = std::time_t(wallClockMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Own name tables keep the text English whatever the C locale; tm_wday counts from 0 for
    // Sunday and tm_mon from 0 for January.
    static constexpr const char* DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char clock[16];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    // An offset such as +0800 takes five characters and the closing null, which fits in eight.
    char zone[8];
    std::strftime(zone, sizeof zone, "%z", &local);
    // tm_year counts from 1900, so 126 gives 2026. The remainders keep the indexes inside the
    // tables.
    return std::string(DAYS[local.tm_wday % 7]) + " " + MONTHS[local.tm_mon % 12] + " " +
           std::to_string(local.tm_mday) + " " + clock + " GMT" + zone + " " +
           std::to_string(local.tm_year + 1900);
}

void Page::load(const std::string& text, const std::string& method) {
    const platform::Loop* loop = platform::Loop::current();
    // Without a current loop the system clock steps in, also in milliseconds, so the page can be
    // filled either way.
    const std::int64_t now = loop ? loop->wallClockMs()
                                  : std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count();
    show("time", "时间：" + longDateText(now));
    show("error", "错误：" + text);
    show("method", "方法：" + method);
}

void Page::show(std::string_view label, const std::string& text) {
    // A template lacking this label, or using another element type under its name, just goes
    // without the line.
    if (auto* field = dynamic_cast<Label*>(findChild(label)))
        field->setText(text);
}

void Page::clicked(orvex::events::OVEvent& event) {
    sendEvent(ButtonEventType::DISABLE, true, event.dataA);
    sendEvent(events::PageEventType::GO_BACK_TO_PAGE, true);
}

}  // namespace pages::error
