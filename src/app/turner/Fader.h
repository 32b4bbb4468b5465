#pragma once
// One slide of one element (a page under the document, or a question view inside
// its page), run frame by frame. The base of Turner, which says where the element
// goes.
//
//   start .......... pointer input off on the element and all it holds; "pag6"
//                    (sliding in) or "pag8" (sliding out) from it, bubbling, with its
//                    name; first placement; then one step per frame
//   completion ..... "pag7" (in) or "pag9" (out) from it, bubbling, with its name;
//                    pointer input on again; removed from the display tree (which
//                    destroys it) when removeWhenComplete; references dropped
//
// A slide keeps itself alive while it runs: the caller need not hold it.
// NOTE: a newer slide of the same element takes over at once: the older one stops
// where it is, sends nothing and hands on its removal, so a page that is still
// sliding in when the user navigates again slides out from wherever it stands.

#include <memory>
#include <string_view>

#include "orvex/ui/elements/element/Element.h"
#include "platform/WeakRef.h"
#include "platform/display/Event.h"
#include "platform/display/EventDispatcher.h"

namespace app::turner {

class Fader : public platform::display::EventDispatcher, public std::enable_shared_from_this<Fader> {
public:
    using Element = orvex::ui::elements::element::Element;

    static constexpr int TYPE_IN = 1;
    static constexpr int TYPE_OUT = -1;

    explicit Fader(Element* target);
    ~Fader() override;

    Element* target() const { return target_.get(); }
    // 1 sliding in, -1 sliding out; 0 before the start.
    int type() const { return type_; }
    int direction() const { return direction_; }
    bool removeWhenComplete() const { return removeWhenComplete_; }
    bool running() const { return running_; }

protected:
    // Starts the slide (the first placement is the subclass's place()).
    void start(int type, int direction, bool removeWhenComplete);

    // The first placement, once the start event has been sent.
    virtual void place(Element& target) = 0;
    // One frame; true once the element stands at its end and the slide is complete.
    virtual bool step(Element& target) = 0;

private:
    void frame(platform::display::Event& event);
    void targetDestroyed(platform::display::Event& event);
    void complete();
    // Stops without completing (the element went, or a newer slide took it over).
    void stop();
    void release();

    platform::WeakRef<Element> target_;
    int type_ = 0;
    int direction_ = 0;
    bool removeWhenComplete_ = false;
    bool running_ = false;
    std::shared_ptr<Fader> self_;
};

}  // namespace app::turner
