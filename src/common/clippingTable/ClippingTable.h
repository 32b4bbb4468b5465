#pragma once
// The base of every long scrolling list: one lightweight Clip per row or card, and
// the row's element built only when its rectangle comes near the visible part.
//
//   Template: clipping="true" (the viewport) and effects="Rolling:|"; the child
//   named "content" (else the first child) is the container that holds the rows
//   and that the roller moves.
//
//   clipClips .......... the window is the viewport in the container's coordinates
//                        (so it follows the scrolling), grown by a third of its
//                        width left and right and a third of its height above and
//                        below; every clip checks itself against it. Runs on each
//                        "elm8" of the roller; subclasses call it after adding,
//                        removing or moving clips, and after programmatic rolls.
//   arrangeObjects ..... a grid: (left, top), then WIDTH to the right, and after span
//                        clips back to left and HEIGHT down; positions only
//   deleteObject ....... every clip whose element or data is the value (the very record
//                        added, Value::sameAs; a record of equal content is another one)
//   indexOfObject ...... the last such clip, or -1
//   rollToStartingPoint  "eefc1" to itself: the roller puts the container at 0,0
//
// Created elements are hidden and shown, never destroyed while their clip lives;
// destroying the table deletes every clip.

#include <memory>
#include <vector>

#include "common/clippingTable/Clip.h"
#include "orvex/core/Value.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/display/Geometry.h"

namespace orvex::factory {
class Template;
}

namespace common::clippingTable {

class ClippingTable : public orvex::ui::elements::element::Element {
public:
    static constexpr const char* CONTENT = "content";
    // The window reaches this share of the view beyond each edge.
    static constexpr double AHEAD = 1.0 / 3.0;

    int numberObjects() const { return int(clips_.size()); }
    const std::vector<std::unique_ptr<Clip>>& clips() const { return clips_; }
    // The container of the row elements (null before the children exist).
    platform::display::Container* container() const;

    void clipClips();
    // The window that clipClips uses now, in the container's coordinates.
    platform::display::Rect window() const;

protected:
    ClippingTable();

    void addObject(const orvex::Value& data, const platform::display::Rect& rectangle,
                   const orvex::factory::Template* source);
    void addObjectAt(int index, const orvex::Value& data, const platform::display::Rect& rectangle,
                     const orvex::factory::Template* source);
    void deleteObject(const orvex::Value& objectOrData);
    void deleteObjectAt(int index);
    void deleteObjects();
    int indexOfObject(const orvex::Value& objectOrData) const;

    void setObjectPosition(int x, int y, int index);
    void setObjectX(int x, int index);
    void setObjectY(int y, int index);
    int getObjectX(int index) const;
    int getObjectY(int index) const;
    void setObjectWidth(int width, int index);
    int getObjectWidth(int index) const;
    void setObjectHeight(int height, int index);
    int getObjectHeight(int index) const;
    orvex::Value getObjectData(int index) const;
    orvex::ui::elements::element::Element* getObject(int index) const;

    void arrangeObjects(int left, int top, int WIDTH, int HEIGHT, int span = 1);
    void rollToStartingPoint();

private:
    Clip* clipAt(int index) const;
    static bool carries(const Clip& clip, const orvex::Value& objectOrData);
    void rolled(orvex::events::OVEvent& event);
    void destroyClips(orvex::events::OVEvent& event);

    std::vector<std::unique_ptr<Clip>> clips_;
};

}  // namespace common::clippingTable
