#pragma once
// A section row: one video of an unfolded topic (template "theater.chapter.Section";
// its data a SectionData).
//
//   formatting ... "playing" at x - 20 when it is the current video of "tpc"; the video's
//                  name at x; "时长 HH:MM:SS"; the play button ("theater.chapter.Playable")
//   "btn3" ....... (its background or its play button) its topic becomes the current
//                  topic, then "thtr1" (bubbling) with the video's ID
//   "thtr2" ...... (stage) "playing" follows the current video

#include <memory>

#include "pages/theater/chapter/table/Row.h"
#include "pages/theater/chapter/table/SectionData.h"

namespace pages::theater::chapter::table {

class Section : public Row {
public:
    Section();

    const std::shared_ptr<SectionData>& section() const { return section_; }

private:
    void format(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void videoStarted(orvex::events::OVEvent& event);
    void dropSection(orvex::events::OVEvent& event);
    bool isCurrentVideo() const;

    std::shared_ptr<SectionData> section_;
};

}  // namespace pages::theater::chapter::table
