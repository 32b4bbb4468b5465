/*
 * Holds three filter values, changes one when a chooser reports an option, and rebuilds the cards
 * to match. The first build takes the director's list unfiltered; later ones pass through
 * filtered(), which puts the tasks to passes() one by one. The old cards are deleted before the
 * new ones are created, so the two sets never mix.
 */
#include "pages/download/table/CardFilter.h"

#include "common/courseTable/CardFilter.h"
#include "common/dropTable/DropTableEventType.h"
#include "common/dropTable/Value.h"
#include "orvex/events/EventTarget.h"
#include "pages/download/director/Director.h"

namespace pages::download::table {

using orvex::events::OVEvent;

CardFilter::CardFilter() {
    onAfterCreateChildren(this, &CardFilter::childrenReady);
    // Heard on the stage, options of unrelated choosers arrive too, so chosen() has to sort them
    // by name.
    attachEvent(common::dropTable::DropTableEventType::CLICK_OPTION, this, &CardFilter::chosen,
                orvex::events::EventTarget::STAGE);
}

bool CardFilter::passes(const LoadingTask& task, long long grade, long long subject, const std::string& version) {
    if (grade != 0 && task.gradeID() != grade)
        return false;
    if (subject != 0 && task.subjectID() != subject)
        return false;
    // A task without a version fails against a specific one. With grade 3, subject 0 and version
    // "0", only the grade test can reject a task.
    if (version != ALL_VERSIONS && (!task.version() || *task.version() != version))
        return false;
    return true;
}

CardFilter::TaskList CardFilter::filtered() const {
    TaskList kept;
    for (const auto& task : director().tasks())
        if (task && passes(*task, grade_, subject_, version_))
            kept.push_back(task);
    return kept;
}

void CardFilter::childrenReady(OVEvent&) {
    // Every task, whatever the filters: they all start at "all".
    createCards(director().tasks());
}

void CardFilter::chosen(OVEvent& event) {
    const std::string chooser = event.dataA.toText();
    auto value = event.dataB.object<common::dropTable::Value>();
    // Without a Value there is no index to read, so filters and cards stay as they are.
    if (!value)
        return;
    if (chooser == GRADE_CHOOSER)
        grade_ = common::courseTable::CardFilter::indexNumber(value->index);
    else if (chooser == SUBJECT_CHOOSER)
        subject_ = common::courseTable::CardFilter::indexNumber(value->index);
    else if (chooser == VERSION_CHOOSER)
        version_ = value->index;
    else
        return;
    deleteCards();
    createCards(filtered());
}

}  // namespace pages::download::table
