#pragma once
// The single-line input field (tag "Text") of the login and signup pages.
//
//   text ........ the hint, shown in the empty field and taken away on focus
//   password .... exactly "true": masked input; a hint shown stays readable
//   length ...... the most characters the user may type (not a number: no limit)
//   font size color align ... the format (align places the text inside the box)
//
// getText never returns the hint: a field showing it reads as "".

#include <optional>
#include <string>
#include <string_view>

#include "orvex/ui/elements/label/TextFieldElement.h"
#include "platform/display/FocusEvent.h"

namespace orvex::ui::elements::text {

class Text : public label::TextFieldElement {
public:
    static constexpr std::string_view TYPE = "Text";

    Text();

    // What the user typed ("" while the hint shows). setText (TextFieldElement) puts
    // any text in the field.
    std::string getText() const;

    const std::optional<std::string>& hint() const { return hint_; }
    bool passworded() const { return passworded_; }
    int maxChars() const { return maxChars_; }

protected:
    // Typed text takes the colour at once.
    void colorRead() override;

private:
    void createField(events::OVEvent& event);
    void childrenCreated(events::OVEvent& event);
    void applyAlign(const std::string& value);
    void applyText(const std::string& value);
    void applyPassword(const std::string& value);
    void applyLength(const std::string& value);
    void focusIn(platform::display::FocusEvent& event);
    void focusOut(platform::display::FocusEvent& event);

    std::optional<std::string> hint_;
    bool passworded_ = false;
    int maxChars_ = 0;
};

}  // namespace orvex::ui::elements::text
