#pragma once
// The course bag of the signed-in side bar (template library.Bag): the toggle
// "userCheck" for the user's own courses and the label "number" with how many there are.
//
//   formatting ... the toggle opens in the state "cfg" userChecked holds (true right
//                  after a login, false after a logout and at every start)
//   children ..... "getCourse" (PageNumber 1, PageSize 1000) to the bag alone, never from
//                  the response cache; the answer's Data.MyCourseList counts
//   "pin1"/"pin2"  userChecked becomes true / false

#include "orvex/ui/elements/element/Element.h"

namespace pages::library {

class Bag : public orvex::ui::elements::element::Element {
public:
    static constexpr const char* PROVIDER = "getCourse";
    static constexpr const char* TOGGLE = "userCheck";
    static constexpr const char* NUMBER = "number";

    Bag();

private:
    void formatTemplate(orvex::events::OVEvent& event);
    void childrenCreated(orvex::events::OVEvent& event);
    void answered(const orvex::ui::elements::element::DataBinding::Answer& answer);
    void checked(orvex::events::OVEvent& event);
    void unchecked(orvex::events::OVEvent& event);
    static void setUserChecked(bool checked);
};

}  // namespace pages::library
