/*
 * Maps a pointer event's stage position into a given object's space through its globalToLocal().
 */
#include "platform/display/PointerEvent.h"

#include "platform/display/DisplayObject.h"

namespace platform::display {

Point PointerEvent::localPositionIn(const DisplayObject& space) const {
    return space.globalToLocal(stagePosition());
}

}  // namespace platform::display
