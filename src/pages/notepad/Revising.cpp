/*
 * Runs a revising session over a list and an index held in the global state, which the page reads
 * afresh whenever it needs them. showQuestion() swaps the sheets, an answer event records the
 * result and brings up the next or close button, and nextQuestion() advances the index and shows
 * the following sheet. A static flag set beforehand turns the next page made into a stopover,
 * which shows no question and goes back after its own turn-in is complete.
 */
#include "pages/notepad/Revising.h"

#include <memory>
#include <utility>
#include <vector>

#include "Portal.h"
#include "app/GlobalState.h"
#include "app/turner/Turner.h"
#include "common/exercising/DefaultSelection.h"
#include "common/exercising/TemplateMaker.h"
#include "events/ExercisingEventType.h"
#include "events/NotepadEventType.h"
#include "events/PageEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/factory/Factory.h"
#include "pages/notepad/PracticeResults.h"
#include "platform/WeakRef.h"

namespace pages::notepad {

using events::PageEventType;
using orvex::events::OVEvent;

Revising::Revising() {
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Revising::back, BACK);
    attachEvent(events::ExercisingEventType::ANSWER_CORRECTLY, this, &Revising::answered);
    attachEvent(events::ExercisingEventType::ANSWER_WRONG, this, &Revising::answered);
    attachEvent(events::ExercisingEventType::NEXT_QUESTION, this, &Revising::nextQuestion);
    attachEvent(events::NotepadEventType::CLOSE, this, &Revising::back);
    for (auto type : {PageEventType::TURN_PAGE_IN, PageEventType::TURN_PAGE_IN_COMPLETED,
                      PageEventType::TURN_PAGE_OUT, PageEventType::TURN_PAGE_OUT_COMPLETED})
        attachEvent(type, this, &Revising::innerTurn);
    onAfterCreateChildren(this, &Revising::childrenReady);
}

// The length is signed, so that listLength() - 1 is -1 for an empty list and not a huge number.
long long Revising::listLength() {
    auto list = app::GlobalState::instance().get(Portal::CURRENT_QUESTIONS).json();
    return list && list->is_array() ? static_cast<long long>(list->size()) : 0;
}

long long Revising::currentIndex() {
    return app::GlobalState::instance().get(Portal::CURRENT_QUESTION_INDEX).toInt();
}

void Revising::childrenReady(OVEvent&) {
    // The flag is cleared as it is read, so only this page is passed through and the one after it
    // shows questions normally.
    if (std::exchange(leadBack_, false)) {
        passingThrough_ = true;
        return;
    }
    // Results that did not reach the server before go first.
    PracticeResults::instance().sendPending();
    showQuestion();
}

void Revising::showQuestion() {
    const long long index = currentIndex();
    // Checked before anything moves: with 3 entries, index 3 returns here and the present sheet
    // stays.
    if (index < 0 || index >= listLength())
        return;
    // Every sheet still here leaves: one that is still sliding out turns to leave from
    // where it stands.
    std::vector<orvex::ui::elements::element::Element*> previous;
    // The sheets are gathered first and faded in a second loop, so this walk by index does not
    // depend on what fading does to the child list. The new sheet bears the same name and is made
    // only afterwards, or it would be sent out with the old ones.
    for (int i = 0; i < numChildren(); ++i) {
        auto* child = dynamic_cast<orvex::ui::elements::element::Element*>(getChildAt(i));
        if (child && child->name() == QUESTION)
            previous.push_back(child);
    }
    for (auto* sheet : previous) std::make_shared<app::turner::Turner>(sheet, this)->fadeOut(1);
    auto* sheet = common::exercising::makeFromTemplate(QUESTION_TEMPLATE, this);
    if (sheet)
        std::make_shared<app::turner::Turner>(sheet, this)->fadeIn(1);
}

// The event type decides first, and only a wrong answer looks at the button. An origin that is not
// an Element counts as wrong.
int Revising::resultOf(const OVEvent& answer) {
    if (answer.type() == events::ExercisingEventType::ANSWER_CORRECTLY)
        return PracticeResults::RIGHT;
    // Of the self-assessment row's two other buttons, the middle one is "partly right".
    const auto* button = dynamic_cast<const orvex::ui::elements::element::Element*>(answer.origin());
    if (button && button->name() == common::exercising::DefaultSelection::PARTLY)
        return PracticeResults::PARTLY;
    return PracticeResults::WRONG;
}

// A missing list, an index out of range or an entry without an integer ErrorId records nothing.
// answered() still offers its button then, so the pupil can go on.
void Revising::sendResult(const OVEvent& answer) {
    auto list = app::GlobalState::instance().get(Portal::CURRENT_QUESTIONS).json();
    const long long index = currentIndex();
    if (!list || !list->is_array() || index < 0 || index >= static_cast<long long>(list->size()))
        return;
    const auto& entry = (*list)[std::size_t(index)];
    auto id = entry.is_object() ? entry.find("ErrorId") : entry.end();
    if (id == entry.end() || !id->is_number_integer())
        return;
    PracticeResults::instance().add(id->get<long long>(), resultOf(answer));
}

void Revising::answered(OVEvent& event) {
    sendResult(event);
    // With 5 entries, index 3 gives the next button and index 4 the close button. An empty list at
    // index 0 compares 0 < -1 and gives the close button.
    const bool more = currentIndex() < listLength() - 1;
    common::exercising::makeFromTemplate(more ? NEXT_TEMPLATE : CLOSE_TEMPLATE, this);
}

void Revising::nextQuestion(OVEvent&) {
    // The index must be stored before showQuestion() runs, since that method and the new sheet
    // read it from the global state. No upper bound is checked here: answered() offers the next
    // button only while an entry follows.
    app::GlobalState::instance().set(Portal::CURRENT_QUESTION_INDEX, currentIndex() + 1);
    showQuestion();
}

void Revising::back(OVEvent&) {
    sendEvent(PageEventType::GO_BACK_TO_PAGE, true);
}

void Revising::innerTurn(OVEvent& event) {
    // The page's own turns go on up: only the sheets' slides stop here.
    if (event.origin() != this) {
        event.stopPropagation();
        return;
    }
    // passingThrough_ is set only in childrenReady(), so a page that shows questions does nothing
    // more when its turn completes.
    if (event.type() == PageEventType::TURN_PAGE_IN_COMPLETED && passingThrough_)
        turnedIn();
}

void Revising::turnedIn() {
    // On a later frame: the turn that brought this page in is still completing.
    platform::WeakRef<Revising> self(this);
    // The tick holds a weak reference because the page may be gone when the frame comes; then
    // nothing is sent.
    orvex::factory::Factory::instance().addFrameTick([self] {
        if (Revising* page = self.get())
            page->sendEvent(PageEventType::GO_BACK_TO_PAGE, true);
    });
}

}  // namespace pages::notepad
