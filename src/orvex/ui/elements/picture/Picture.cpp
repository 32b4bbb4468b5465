/*
 * Turns a picture's property texts into looks on its shelf and shows one of them through
 * showState. Asset names fill the shelf at once, while an address goes to the shared loading queue
 * and comes back later through loaded or failed. Named assets and an arrived picture both end in
 * showInitialState, which reads the goto property again. Queued callbacks hold a bare pointer to
 * the element, so its loads must leave the queue before it goes.
 */
#include "orvex/ui/elements/picture/Picture.h"

#include <algorithm>
#include <cmath>

#include "orvex/events/FileEventType.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/picture/LoadingQueue.h"
#include "orvex/ui/elements/property/PropertyName.h"
#include "orvex/ui/elements/property/PropertyValue.h"
#include "platform/display/AnimatedBitmap.h"
#include "platform/display/Bitmap.h"

namespace orvex::ui::elements::picture {

using platform::display::AnimatedBitmap;
using platform::display::Bitmap;
using platform::display::DisplayObject;
using property::PropertyName;

namespace {

// An integer of a template text ("2", " 3 "); anything else reads as 0.
int readInt(std::string_view text) {
    const double v = core::Value::parseNumber(text);
    // Converting NaN or an infinity to int is undefined, so both are turned away before the cast;
    // the clamp does the same for large values: 3000000000 becomes 2147483647.
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(v, double(Picture::NONE), double(std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

Picture::Picture() {
    signProperty(PropertyName::CONTENT, this, &Picture::applyContent);
    signProperty(PropertyName::GOTO, this, &Picture::applyGoto);
    signProperty(PropertyName::SMOOTH, this, &Picture::applySmooth);
    signProperty(PropertyName::SCALE, this, &Picture::applyScale);
    onDestroy(this, &Picture::destroyPicture);
}

Picture::~Picture() {
    // A picture that never reached the display tree is never destroyed: drop its loads here.
    if (asked_)
        LoadingQueue::instance().remove(this);
}

bool Picture::isAddress(std::string_view content) {
    // Servers behind a TLS proxy send https addresses: both schemes are addresses.
    return content.find("http://") != std::string_view::npos ||
           content.find("https://") != std::string_view::npos;
}

void Picture::applyContent(const std::string& value) {
    if (isAddress(value)) {
        loadURLContent(value);
        return;
    }
    // Each pass cuts one name off the front. "a;b" gives two slots and so does "a;b;", as nothing
    // is left after the last separator, while "a;;b" gives three, the middle one looked up by an
    // empty name.
    std::string_view rest = value;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view name = rest.substr(0, end);
        shelf_.add(factory::Factory::createObjectAs<DisplayObject>(name));
        if (end == std::string_view::npos)
            break;
        rest = rest.substr(end + 1);
    }
    showInitialState();
}

void Picture::applyGoto(const std::string& value) {
    // With no states yet, as while a remote picture is loading, there is nothing to do:
    // showInitialState reads the property again once the shelf is filled.
    if (shelf_.size() == 0)
        return;
    const std::size_t comma = value.find(',');
    const int state = readInt(std::string_view(value).substr(0, comma));
    const int frame = comma == std::string::npos ? NONE : readInt(std::string_view(value).substr(comma + 1));
    showState(state, frame);
}

void Picture::applySmooth(const std::string& value) {
    smoothing_ = value == property::PropertyValue::TRUE;
}

void Picture::applyScale(const std::string& value) {
    const std::size_t comma = value.find(',');
    scaleX_ = core::Value::parseNumber(std::string_view(value).substr(0, comma));
    // One number serves both axes: "0.5" scales by 0.5 and 0.5, "0.5,2" by 0.5 and 2.
    scaleY_ = comma == std::string::npos
                  ? scaleX_
                  : core::Value::parseNumber(std::string_view(value).substr(comma + 1));
}

void Picture::showInitialState() {
    if (auto go = getProperty(PropertyName::GOTO)) {
        applyGoto(*go);
    } else {
        showState(1);
    }
}

void Picture::showState(int state, int frame) {
    const int count = shelf_.size();
    if (count == 0)
        return;
    const int index = std::clamp(state, 1, count) - 1;
    // The scale is set only when the look changes, but the animation step below runs even for the
    // state already shown, so repeating a goto restarts or repositions it.
    if (shelf_.show(index))
        if (auto* shown = shelf_.at(index))
            shown->setScale(scaleX_, scaleY_);
    if (auto* animation = dynamic_cast<AnimatedBitmap*>(shelf_.at(index))) {
        if (frame == NONE) {
            animation->play();
        } else {
            // The inner max keeps the clamp's upper bound from falling below 1 when there are no
            // frames.
            animation->gotoAndStop(std::clamp(frame, 1, std::max(1, animation->totalFrames())));
        }
    }
    // A fixed size stretches the state; an empty one takes the state's own size.
    setWidth(width());
    setHeight(height());
}

void Picture::loadURLContent(const std::string& address) {
    if (address.empty())
        return;
    // Tells destroyPicture and the destructor that the queue may hold callbacks capturing this
    // element.
    asked_ = true;
    LoadingQueue::instance().add(
        address, [this](PictureLoader& loader) { loaded(loader); },
        [this](PictureLoader& loader) { failed(loader); }, this);
}

void Picture::loaded(PictureLoader& loader) {
    loader_ = loader.shared_from_this();
    auto bitmap = std::make_unique<Bitmap>(loader.picture());
    bitmap->setSmoothing(smoothing_);
    // Emptying the shelf first makes the new picture state 1, the only one, so a goto of "3" is
    // clamped to it.
    shelf_.clear();
    shelf_.add(std::move(bitmap));
    // A listener to the event may destroy this element, so the hook below runs only if it still
    // exists.
    platform::WeakRef<Picture> self(this);
    showInitialState();
    auto* shown = content();
    sendEvent(events::FileEventType::LOAD_FILE_COMPLETE, true, shown ? shown->width() : 0.0,
              shown ? shown->height() : 0.0);
    if (self)
        onPictureArrived();
}

void Picture::failed(PictureLoader&) {
    sendEvent(events::FileEventType::LOAD_FILE_ERROR, true);
}

void Picture::destroyPicture(events::OVEvent&) {
    if (asked_)
        LoadingQueue::instance().remove(this);
    asked_ = false;
    loader_.reset();
    shelf_.drop();
}

}  // namespace orvex::ui::elements::picture
