#pragma once
// What Label and Text share: an element whose content is one platform text field,
// shown in a format that the template gives.
//
//   font ........... the format's face
//   size ........... its size (a text that is no positive number leaves it as it was)
//   color .......... "0x" and six hexadecimal digits; anything else reads as 0
//   setProperty .... "size" and "color" also update the format and apply it to the
//                    field at once, as the default for new text and to the whole text
//   setText ........ plain text into the field
//
// The level above creates the field (with its own editing and sizing) when the
// element joins the display tree and hands it over with adoptField.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "orvex/ui/elements/element/Element.h"
#include "platform/text/TextAlign.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace orvex::ui::elements::label {

class TextFieldElement : public element::Element {
public:
    // Puts the plain text (the empty text too) into the field; false, and nothing
    // changes, for a missing text or before the field exists.
    bool setText(const std::optional<std::string>& text);

    void setProperty(std::string_view name, const std::string& value) override;

    const platform::text::TextFormat& format() const { return format_; }
    platform::text::TextField* field() const { return field_.get(); }

    // "0x" and six hexadecimal digits (what the templates write); anything else is 0.
    static std::uint32_t readColor(std::string_view text);

protected:
    TextFieldElement();

    // Makes the field the element's content; returns it.
    platform::text::TextField* adoptField(std::unique_ptr<platform::text::TextField> field);
    bool hasField() const { return field_.get() != nullptr; }
    platform::text::TextFormat& editableFormat() { return format_; }
    // The format as the field's default and on its whole current text.
    void applyFormat();

    // "left", "center" or "right"; any other word writes the diagnostic trace of the
    // align attribute and gives none.
    static std::optional<platform::text::TextAlign> readAlign(const std::string& value);

    // Whether the field's box takes the element's size (else the field sizes itself).
    virtual bool boxFollowsElement() const { return true; }
    // The field may have changed its size: its text, face or size did.
    virtual void fieldResized() {}
    // The colour attribute has just been read into the format.
    virtual void colorRead() {}

    void stretchContentWidth(double width) override;
    void stretchContentHeight(double height) override;

private:
    void applyFont(const std::string& value);
    void applySize(const std::string& value);
    void applyColor(const std::string& value);

    platform::WeakRef<platform::text::TextField> field_;
    platform::text::TextFormat format_;
};

}  // namespace orvex::ui::elements::label
