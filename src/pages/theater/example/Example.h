#pragma once
// The worked-example page (template "theater.example.Example"), created over the
// theater page when an example is due; the example is the current one of "exm".
//
//   children created .. "getSampleQuestion" {ExerciseIDList: its questionID} (cache
//                       allowed, answer to this page only); fades in
//   answer ............ first entry of ExerciseDetailList: ImageCount pages (a number or
//                       a numeric text; below 1, or none, reads as 1), the first at
//                       ExerciseContentsImageURL; "index" shows "1 / n"; the picture
//                       loads the first page. An address that is empty, missing or no
//                       text counts as a failed load: the page sends "fl3" itself, so the
//                       countdown starts. No entry: the example ends at once, as by the
//                       continue button (nothing to show, no countdown)
//   "next" / "prev" ... one page on / back within 1..n (label and picture follow)
//   "exma4" ........... the countdown goes, the continue button comes
//   "continue" ........ once: the current example is cleared, "exma3" (bubbling: the
//                       video resumes), fade out; faded out, removed
//   "exma2" (stage) ... removed at once (another example is due)
//
// Page i (from 0) of an example: the first page's address, with " (i+1)" put before
// the last "." of its path's last segment for i > 0 (q.png, q (2).png, q (3).png;
// ".../q.png?v=1.2" gives ".../q (2).png?v=1.2"); a last segment without "." leaves
// the address as it stands.

#include <string>
#include <string_view>

#include "common/fadingElement/FadingElement.h"
#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/DataBinding.h"

namespace pages::theater::example {

class Example final : public common::fadingElement::FadingElement {
public:
    static constexpr std::string_view TEMPLATE = "theater.example.Example";
    static constexpr std::string_view CONTINUE_TEMPLATE = "theater.example.Continue";
    static constexpr std::string_view PROVIDER = "getSampleQuestion";
    static constexpr std::string_view PICTURE = "picture";
    static constexpr std::string_view INDEX = "index";
    static constexpr std::string_view COUNTER = "time";
    static constexpr std::string_view PREV = "prev";
    static constexpr std::string_view NEXT = "next";
    static constexpr std::string_view CONTINUE = "continue";

    Example();

    // The address of page `index` (from 0) of an example whose first page is at `first`.
    static std::string getPictureURL(const std::string& first, int index);

    bool enabled() const { return enabled_; }
    int pageIndex() const { return index_; }
    int pageCount() const { return count_; }

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void answered(const orvex::ui::elements::element::DataBinding::Answer& answer);
    void clicked(orvex::events::OVEvent& event);
    void timedOut(orvex::events::OVEvent& event);
    void otherExampleDue(orvex::events::OVEvent& event);
    void fadedOut(orvex::events::OVEvent& event);
    void showPage();
    void leave();

    bool enabled_ = false;
    bool leaving_ = false;
    int index_ = 0;
    int count_ = 0;
    std::string first_;
};

}  // namespace pages::theater::example
