/*
 * Keeps an ordered list of clips and decides which of them need an element on display. Adding or
 * moving clips updates the list, rectangles and positions of built elements, but nothing is built,
 * shown or hidden until clipClips() computes the window and lets the clips check themselves
 * against it. Rolling triggers that pass; after other changes it has to be called explicitly.
 * Deletions take clips out of the list before destroying them, so code that runs during the
 * removal sees a consistent list.
 */
#include "common/clippingTable/ClippingTable.h"

#include <algorithm>

#include "orvex/events/EffectEventType.h"
#include "orvex/events/ElementEventType.h"

namespace common::clippingTable {

using orvex::events::OVEvent;
using orvex::ui::elements::element::Element;

ClippingTable::ClippingTable() {
    attachEvent(orvex::events::ElementEventType::ROLLING, this, &ClippingTable::rolled);
    onDestroy(this, &ClippingTable::destroyClips);
}

platform::display::Container* ClippingTable::container() const {
    if (auto* content = findChild(CONTENT))
        return content;
    // Children that are not elements are skipped, so the fallback is the first Element rather than
    // strictly the first child.
    for (const auto& child : children())
        if (auto* element = dynamic_cast<Element*>(child.get()))
            return element;
    return nullptr;
}

platform::display::Rect ClippingTable::window() const {
    auto* holder = container();
    if (!holder)
        return {};
    platform::display::Rect view{0, 0, width(), height()};
    // A clipping rectangle, when set, replaces the table's full size as the visible part.
    if (const auto& clipping = clippingRectangle())
        view = *clipping;
    // The viewport's corners seen from the container, which the roller has moved.
    const auto topLeft = holder->globalToLocal(localToGlobal({view.left(), view.top()}));
    const auto bottomRight = holder->globalToLocal(localToGlobal({view.right(), view.bottom()}));
    // Measured between the converted corners, so the size is in the container's units, like the
    // clips' rectangles.
    const double w = bottomRight.x - topLeft.x;
    const double h = bottomRight.y - topLeft.y;
    // For a 300 by 600 view whose top left corner is at (0, 900) in the container, this gives x
    // -100, y 700, width 500 and height 1000.
    return {topLeft.x - w * AHEAD, topLeft.y - h * AHEAD, w * (1 + 2 * AHEAD), h * (1 + 2 * AHEAD)};
}

void ClippingTable::clipClips() {
    if (clips_.empty())
        return;
    const auto area = window();
    for (const auto& clip : clips_) clip->check(area);
}

void ClippingTable::addObject(const orvex::Value& data, const platform::display::Rect& rectangle,
                              const orvex::factory::Template* source) {
    // The container is looked up now and remembered by the clip, so a clip added before the
    // container exists never gets an element.
    clips_.push_back(std::make_unique<Clip>(data, rectangle, source, container()));
}

void ClippingTable::addObjectAt(int index, const orvex::Value& data, const platform::display::Rect& rectangle,
                                const orvex::factory::Template* source) {
    // An index out of range is moved to the nearest end: with 5 clips, -2 inserts at the front and
    // 9 appends.
    index = std::clamp(index, 0, numberObjects());
    clips_.insert(clips_.begin() + index, std::make_unique<Clip>(data, rectangle, source, container()));
}

// NOTE: by identity: two rows the server sent with the same fields are two clips, and the
// record given is the one a clip was added with, not any record of equal content.
bool ClippingTable::carries(const Clip& clip, const orvex::Value& objectOrData) {
    // The first test keeps a value without an element from matching a clip that is not built yet,
    // where both pointers would be null.
    if (auto* element = objectOrData.element(); element && element == clip.object())
        return true;
    return clip.data().sameAs(objectOrData);
}

void ClippingTable::deleteObject(const orvex::Value& objectOrData) {
    // Taken out first, destroyed after: removing an element may run handlers that
    // look at the list again.
    std::vector<std::unique_ptr<Clip>> gone;
    for (auto it = clips_.begin(); it != clips_.end();) {
        if (carries(**it, objectOrData)) {
            gone.push_back(std::move(*it));
            // erase() returns the position of the following clip, so the loop advances by itself
            // only past clips it keeps.
            it = clips_.erase(it);
        } else {
            ++it;
        }
    }
}

void ClippingTable::deleteObjectAt(int index) {
    if (index < 0 || index >= numberObjects())
        return;
    // Holds the clip until the function returns, so its element is removed after the list has
    // closed the gap.
    auto gone = std::move(clips_[std::size_t(index)]);
    clips_.erase(clips_.begin() + index);
}

void ClippingTable::deleteObjects() {
    // The clips die with this local at the end of the function, when the list is already empty, so
    // handlers running then find no rows.
    auto gone = std::move(clips_);
    clips_.clear();
}

int ClippingTable::indexOfObject(const orvex::Value& objectOrData) const {
    // Searching from the end makes the last match win: with matches at 1 and 4 the result is 4.
    for (int i = numberObjects() - 1; i >= 0; --i)
        if (carries(*clips_[std::size_t(i)], objectOrData))
            return i;
    return -1;
}

Clip* ClippingTable::clipAt(int index) const {
    // This range check serves the position, size, data and element accessors, which turn null into
    // no action or an empty result. The returned pointer is borrowed and ends with the clip.
    if (index < 0 || index >= numberObjects())
        return nullptr;
    return clips_[std::size_t(index)].get();
}

void ClippingTable::setObjectPosition(int x, int y, int index) {
    if (auto* clip = clipAt(index)) {
        clip->setX(x);
        clip->setY(y);
    }
}

void ClippingTable::setObjectX(int x, int index) {
    if (auto* clip = clipAt(index))
        clip->setX(x);
}

void ClippingTable::setObjectY(int y, int index) {
    if (auto* clip = clipAt(index))
        clip->setY(y);
}

int ClippingTable::getObjectX(int index) const {
    auto* clip = clipAt(index);
    // The conversion cuts toward zero, so 10.8 reads as 10. A missing clip also gives 0, which
    // looks the same as a clip at 0.
    return clip ? int(clip->x()) : 0;
}

int ClippingTable::getObjectY(int index) const {
    auto* clip = clipAt(index);
    return clip ? int(clip->y()) : 0;
}

void ClippingTable::setObjectWidth(int width, int index) {
    if (auto* clip = clipAt(index))
        clip->setWidth(width);
}

int ClippingTable::getObjectWidth(int index) const {
    auto* clip = clipAt(index);
    return clip ? int(clip->width()) : 0;
}

void ClippingTable::setObjectHeight(int height, int index) {
    if (auto* clip = clipAt(index))
        clip->setHeight(height);
}

int ClippingTable::getObjectHeight(int index) const {
    auto* clip = clipAt(index);
    return clip ? int(clip->height()) : 0;
}

orvex::Value ClippingTable::getObjectData(int index) const {
    auto* clip = clipAt(index);
    return clip ? clip->data() : orvex::Value();
}

Element* ClippingTable::getObject(int index) const {
    auto* clip = clipAt(index);
    // Null means either that there is no such clip or that its element does not exist at the
    // moment.
    return clip ? clip->object() : nullptr;
}

void ClippingTable::arrangeObjects(int left, int top, int WIDTH, int HEIGHT, int span) {
    int x = left;
    int y = top;
    int column = 0;
    for (const auto& clip : clips_) {
        clip->setX(x);
        clip->setY(y);
        // With left 10, top 0, WIDTH 100, HEIGHT 50 and span 2, the clips land at (10, 0), (110,
        // 0), (10, 50). A span of 1 or less gives a single column.
        if (++column >= span) {
            column = 0;
            x = left;
            y += HEIGHT;
        } else {
            x += WIDTH;
        }
    }
}

void ClippingTable::rollToStartingPoint() {
    sendEvent(orvex::events::EffectEventType::ROLL_TO_STARTING_POINT);
}

void ClippingTable::rolled(OVEvent&) {
    clipClips();
}

void ClippingTable::destroyClips(OVEvent&) {
    // This leaves the list empty, so a rolling event that still arrives makes clipClips() return
    // at once.
    deleteObjects();
}

}  // namespace common::clippingTable
