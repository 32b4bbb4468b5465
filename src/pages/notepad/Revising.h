#pragma once
// The notebook's revising page (template notepad.Revising): the entries of "gb5" one after
// another, from the index in "gb6", each on a question sheet (Question) fetched from the
// server. Each answer's result goes to the server quietly (PracticeResults).
//
//   children exist ..... results still pending are sent; the question of "gb6" is shown
//   "exsin2" / "exsin3"  an answer: its result for the entry of "gb6" (right "exsin2";
//                        "exsin3" from the self-assessment's middle button "Ssc" partly
//                        right, any other wrong), then the Next button while entries
//                        follow, else the close button
//   "exsin6" ........... "gb6" + 1, the next question is shown
//   "back", "ntp3" ..... "pag3": back to a freshly built notebook page
//   "pag6" to "pag9" ... of the sheets' slides stop here, so that nothing above takes
//                        them for page turns
//
// Showing a question: the sheet "question" on the page, if any, slides out to the left
// and is removed; a new sheet (notepad.Question) slides in from the right. An index
// outside the list (an empty list: the clock pressed before its answer) shows no sheet:
// the back button is the way out.
//
// From a sheet the pupil may go to the question's lesson (Lesson): the theater then lies
// on top of this page in the history. The revising page that the theater's back button
// builds again shows nothing and, once in place, goes back once more: to the notebook.

#include <string_view>

#include "orvex/ui/elements/element/Element.h"

namespace pages::notepad {

class Revising : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view TEMPLATE = "notepad.Revising";
    static constexpr std::string_view QUESTION_TEMPLATE = "notepad.Question";
    static constexpr std::string_view NEXT_TEMPLATE = "notepad.Next";
    static constexpr std::string_view CLOSE_TEMPLATE = "notepad.Close";
    static constexpr std::string_view QUESTION = "question";
    static constexpr std::string_view BACK = "back";

    Revising();

    // The length of "gb5" (0 when it holds no list) and "gb6".
    static long long listLength();
    static long long currentIndex();

    void showQuestion();

    // The next revising page to be made leads straight back to the notebook (once).
    static void leadBackToNotebook() { leadBack_ = true; }
    bool passingThrough() const { return passingThrough_; }

private:
    void childrenReady(orvex::events::OVEvent& event);
    void answered(orvex::events::OVEvent& event);
    void sendResult(const orvex::events::OVEvent& answer);
    static int resultOf(const orvex::events::OVEvent& answer);
    void nextQuestion(orvex::events::OVEvent& event);
    void back(orvex::events::OVEvent& event);
    void innerTurn(orvex::events::OVEvent& event);
    void turnedIn();

    static inline bool leadBack_ = false;
    bool passingThrough_ = false;
};

}  // namespace pages::notepad
