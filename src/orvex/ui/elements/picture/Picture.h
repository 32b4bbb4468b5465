#pragma once
// The element that shows images (tag "Picture").
//
//   content ..... asset names separated by ";" (each one state, counted from 1),
//                 or, when the text contains "http://" or "https://", one remote picture
//   goto ........ "a" or "a,b": state a; an animated state stopped at frame b
//                 (without b it plays)
//   smooth ...... exactly "true": remote pictures arriving later are smoothed
//   scale ....... "x,y": the content scale, applied to a state when it is shown
//
// Remote pictures are fetched one at a time, system-wide (LoadingQueue). On
// arrival the picture replaces every state, is shown (goto, else state 1) and
// the element sends "fl2" (bubbling; dataA, dataB: the shown width and height);
// a failure sends "fl3" and keeps what was shown.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "orvex/ui/elements/element/Element.h"
#include "orvex/ui/elements/picture/ContentShelf.h"
#include "orvex/ui/elements/picture/PictureLoader.h"

namespace orvex::ui::elements::picture {

class Picture : public element::Element {
public:
    static constexpr std::string_view TYPE = "Picture";
    // The frame argument that means "no frame": the animated state plays.
    static constexpr int NONE = std::numeric_limits<std::int32_t>::min();

    Picture();
    ~Picture() override;

    // Shows state `state` (from 1, clamped into 1..number of states); an animated
    // state plays (frame NONE) or stops at the frame (clamped into its frames).
    void showState(int state, int frame = NONE);
    // Queues a remote picture for this element; "" does nothing.
    void loadURLContent(const std::string& address);
    // Whether a content value is a web address (one remote picture) rather than asset names.
    static bool isAddress(std::string_view content);

    int numStates() const { return shelf_.size(); }
    // The state shown, from 1; 0 when none.
    int currentState() const { return shelf_.shown() + 1; }
    // The object of a state (from 1), null for an empty one.
    platform::display::DisplayObject* stateAt(int state) const { return shelf_.at(state - 1); }

    double contentScaleX() const { return scaleX_; }
    double contentScaleY() const { return scaleY_; }
    bool smoothing() const { return smoothing_; }
    // The loader of the remote picture shown, kept until the element goes.
    const std::shared_ptr<PictureLoader>& loader() const { return loader_; }

protected:
    // Runs after a remote picture is shown and "fl2" was sent.
    virtual void onPictureArrived() {}

private:
    void applyContent(const std::string& value);
    void applyGoto(const std::string& value);
    void applySmooth(const std::string& value);
    void applyScale(const std::string& value);
    // Shows the goto state if the element has one, else state 1.
    void showInitialState();
    void loaded(PictureLoader& loader);
    void failed(PictureLoader& loader);
    void destroyPicture(events::OVEvent& event);

    ContentShelf shelf_{*this};
    double scaleX_ = 1;
    double scaleY_ = 1;
    bool smoothing_ = false;
    std::shared_ptr<PictureLoader> loader_;
    bool asked_ = false;  // loads may be queued for this element
};

}  // namespace orvex::ui::elements::picture
