#pragma once
// The download list's filters: grade, subject and textbook version of the course a task
// was made from, chosen in the page's choosers.
//
//   State, fresh with each list: grade 0, subject 0 and version "0" mean all.
//   "dptb1" heard on the stage from "gradeDropTable" / "subjectDropTable" (the index as
//   an integer; not a number: 0) or "versionDropTable" (the index as text) changes that
//   filter; every card goes, the list rolls back to its start and the cards of the
//   director's tasks that pass are built, in the director's order. Other names are
//   ignored.
//   A task read at start-up knows no grade, subject or version (0, 0, none): it passes
//   only while the matching chooser is at "all".

#include <string>
#include <string_view>

#include "pages/download/table/CardCreator.h"

namespace pages::download::table {

class CardFilter : public CardCreator {
public:
    static constexpr std::string_view GRADE_CHOOSER = "gradeDropTable";
    static constexpr std::string_view SUBJECT_CHOOSER = "subjectDropTable";
    static constexpr std::string_view VERSION_CHOOSER = "versionDropTable";
    static constexpr const char* ALL_VERSIONS = "0";

    long long grade() const { return grade_; }
    long long subject() const { return subject_; }
    const std::string& version() const { return version_; }

    static bool passes(const LoadingTask& task, long long grade, long long subject, const std::string& version);

protected:
    CardFilter();

    // The director's tasks that pass the filters, in its order.
    TaskList filtered() const;

private:
    void childrenReady(orvex::events::OVEvent& event);
    void chosen(orvex::events::OVEvent& event);

    long long grade_ = 0;
    long long subject_ = 0;
    std::string version_ = ALL_VERSIONS;
};

}  // namespace pages::download::table
