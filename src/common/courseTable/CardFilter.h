#pragma once
// The catalogue's filter state, filtering and ordering.
//
//   State, fresh with each catalogue: grade 0, subject 0 and version "0" mean all;
//   the last list received, unfiltered, in server order.
//   Each answer of "getCourse" replaces the list and rebuilds the cards.
//   "dptb1" heard on the stage from "gradeDropTable" / "subjectDropTable" (the
//   index as an integer; not a number: 0) or "versionDropTable" (the index as text)
//   changes that filter and rebuilds; other names are ignored.
//   filter: keeps courses with video that match every filter, orders them by
//   school level, then year, of their names (stable: equal keys keep the server
//   order), and sends "cosr1" (bubbling) with the number kept.

#include <string>
#include <string_view>
#include <vector>

#include "common/courseTable/CardCreator.h"
#include "common/courseTable/CourseFields.h"
#include "orvex/ui/elements/element/DataBinding.h"

namespace common::courseTable {

class CardFilter : public CardCreator {
public:
    static constexpr const char* PROVIDER = "getCourse";
    static constexpr std::string_view GRADE_CHOOSER = "gradeDropTable";
    static constexpr std::string_view SUBJECT_CHOOSER = "subjectDropTable";
    static constexpr std::string_view VERSION_CHOOSER = "versionDropTable";
    static constexpr const char* ALL_VERSIONS = "0";

    long long grade() const { return grade_; }
    long long subject() const { return subject_; }
    const std::string& version() const { return version_; }
    const std::vector<CourseFields::Record>& receivedList() const { return received_; }

    // The courses to show, ordered; sends "cosr1".
    std::vector<CourseFields::Record> filter(const std::vector<CourseFields::Record>& list);

    // Whether one record passes the filters (and has video).
    static bool keeps(const CourseFields::Json& record, long long grade, long long subject,
                      const std::string& version);
    // A chooser's index as a filter number: its integer part, 0 when it is no number.
    static long long indexNumber(const std::string& index);

protected:
    CardFilter();

    // Rebuilds the cards from the received list with the current filters.
    void rebuild();

private:
    void answered(const orvex::ui::elements::element::DataBinding::Answer& answer,
                  const std::string& provider);
    void chosen(orvex::events::OVEvent& event);
    void dropList(orvex::events::OVEvent& event);

    long long grade_ = 0;
    long long subject_ = 0;
    std::string version_ = ALL_VERSIONS;
    std::vector<CourseFields::Record> received_;
};

}  // namespace common::courseTable
