#pragma once
// A topic row of the chapter list (template "theater.chapter.Topic"; its data a TopicRow).
//
//   formatting ... head marker at the row's x: "playing" when the current video of "tpc"
//                  belongs to this topic, else "plus"; the name at x + 20; the extension
//                  "时长 HH:MM:SS  |  目标 P%" (P = 100 x studied / total, truncated; 0
//                  without a total); a playable row (totalTime > 0) gets the copy button,
//                  one still being made the making marker
//   "btn3" ....... (any button of the row) a row being made ignores it; an unfolded row
//                  folds ("tpic2"); a folded one asks "getTopicXml" {"CourseID",
//                  "TopicID"} (answered to this row; clicks wait for the answer), reads
//                  the topic's videos into "tpc" and unfolds ("tpic1" with the XML text)
//   "thtr2" ...... (stage) the marker follows the current topic

#include <memory>

#include "orvex/ui/elements/element/DataBinding.h"
#include "pages/theater/chapter/table/Row.h"
#include "pages/theater/chapter/table/RowData.h"

namespace pages::theater::chapter::table {

class Topic : public Row {
public:
    static constexpr const char* TOPIC_XML_PROVIDER = "getTopicXml";

    Topic();

    const std::shared_ptr<TopicRow>& row() const { return row_; }
    bool sectionsShown() const { return shown_; }

    // "时长 00:30:30  |  目标 50%"
    static std::string extensionText(int totalTime, int studyTime);

private:
    using Answer = orvex::ui::elements::element::DataBinding::Answer;

    void format(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void answered(const Answer& answer);
    void videoStarted(orvex::events::OVEvent& event);
    void dropRow(orvex::events::OVEvent& event);

    std::shared_ptr<TopicRow> row_;
    bool shown_ = false;
    bool asking_ = false;
};

}  // namespace pages::theater::chapter::table
