#pragma once
// One attribute handler of one element: its name, its current text and the
// function that applies a text. Handlers run in ascending priority, fixed by the
// name, so that e.g. name and clipping are in place before x and width, and a
// label's font before its text:
//
//   1 name stage clipping   2 x y direction   3 width height
//   4 size color font align valign   5 content text   6 goto html selected
//   100 every other name

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvex::ui::elements::property {

class Property {
public:
    using Handler = std::function<void(const std::string& value)>;

    Property(std::string name, Handler handler);

    static int indexOf(std::string_view name);

    const std::string& name() const { return name_; }
    int index() const { return index_; }
    // None until the node supplies the attribute or setProperty sets it.
    const std::optional<std::string>& value() const { return value_; }
    void setValue(std::string value) { value_ = std::move(value); }
    const Handler& handler() const { return handler_; }

    // Applies the current value (nothing when there is none or the handler was dropped).
    void apply() const;
    void destroy() { handler_ = nullptr; }

private:
    std::string name_;
    std::optional<std::string> value_;
    Handler handler_;
    int index_;
};

}  // namespace orvex::ui::elements::property
