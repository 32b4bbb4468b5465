#pragma once
// The single-line input field (tag "Text") of the login and signup pages.
//
//   text ........ the hint, shown in the empty field and taken away on focus
//   password .... exactly "true": masked input; a hint shown stays readable
//   length ...... the most characters the user may type (not a number: no limit)
//   font size color align ... the format (align places the text inside the box)
//
// getText never returns the hint: a field showing it reads as "".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orvex/ui/elements/element/Element.h"
#include "platform/display/FocusEvent.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace orvex::ui::elements::text {

class Text : public element::Element {
public:
    static constexpr std::string_view TYPE = "Text";

    Text();

    // What the user typed ("" while the hint shows).
    std::string getText() const;
    // Puts the text in the field (the empty text too); false for a missing text or
    // before the field exists.
    bool setText(const std::optional<std::string>& text);

    void setProperty(std::string_view name, const std::string& value) override;

    const std::optional<std::string>& hint() const { return hint_; }
    bool passworded() const { return passworded_; }
    int maxChars() const { return maxChars_; }
    const platform::text::TextFormat& format() const { return format_; }
    platform::text::TextField* field() const { return field_.get(); }

protected:
    // The field's box is the element's size.
    void stretchContentWidth(double width) override;
    void stretchContentHeight(double height) override;

private:
    void createField(events::OVEvent& event);
    void childrenCreated(events::OVEvent& event);
    void applyFont(const std::string& value);
    void applySize(const std::string& value);
    void applyColor(const std::string& value);
    void applyAlign(const std::string& value);
    void applyText(const std::string& value);
    void applyPassword(const std::string& value);
    void applyLength(const std::string& value);
    void applyFormat();
    void focusIn(platform::display::FocusEvent& event);
    void focusOut(platform::display::FocusEvent& event);

    platform::WeakRef<platform::text::TextField> field_;
    platform::text::TextFormat format_;
    std::optional<std::string> hint_;
    bool passworded_ = false;
    int maxChars_ = 0;
};

}  // namespace orvex::ui::elements::text
