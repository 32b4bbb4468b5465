#pragma once
// The after-class challenge row of an unfolded topic (template "theater.chapter.Exercise";
// its data a ChallengeRow). Its texts come from the template ("课后挑战", "共5题"); the
// name moves to the row's x. A click ("btn3") sends "exer1" (bubbling) with the topic's ID.

#include <memory>

#include "pages/theater/chapter/table/Row.h"
#include "pages/theater/chapter/table/RowData.h"

namespace pages::theater::chapter::table {

class Challenge : public Row {
public:
    Challenge();

private:
    void format(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void dropRow(orvex::events::OVEvent& event);

    std::shared_ptr<ChallengeRow> row_;
};

}  // namespace pages::theater::chapter::table
