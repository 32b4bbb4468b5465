/*
 * Fills the clipping table with one card per download task and keeps the rows laid out and
 * clipped. createCards finds the template, adds the clips, arranges them and leaves the first
 * clipping to a frame tick. The director is shared by all lists through one pointer in this
 * namespace.
 */
#include "pages/download/table/CardCreator.h"

#include <string>

#include "orvex/factory/Factory.h"
#include "pages/download/director/Director.h"
#include "platform/WeakRef.h"
#include "platform/system/Trace.h"

namespace pages::download::table {

using pages::download::director::Director;

namespace {

// Not owned: whoever sets it must reset it to null before that director goes, which brings back
// the application's.
Director* listedDirector = nullptr;

}  // namespace

void CardCreator::setDirector(Director* director) {
    listedDirector = director;
}

Director& CardCreator::director() {
    return listedDirector ? *listedDirector : Director::instance();
}

std::shared_ptr<CardCreator::LoadingTask> CardCreator::taskAt(int index) const {
    if (index < 0 || index >= numberObjects())
        return nullptr;
    return getObjectData(index).object<LoadingTask>();
}

void CardCreator::createCards(const TaskList& tasks) {
    const auto* source = orvex::factory::Factory::instance().findTemplate(CARD_TEMPLATE);
    if (!source) {
        platform::system::trace("Can't find template named \"" + std::string(CARD_TEMPLATE) + "\"");
        return;
    }
    // Null tasks get no row, so a clip's index can differ from the task's index in the list: of A,
    // null, B, the task B is at 1.
    for (const auto& task : tasks)
        if (task)
            addObject(orvex::Value::object(task), {0, 0, double(ROW_WIDTH), double(ROW_HEIGHT)}, source);
    arrangeObjects(0, 0, ROW_WIDTH, ROW_HEIGHT, 1);
    // The tick runs later, when the list may already be destroyed; a plain this would then dangle.
    platform::WeakRef<CardCreator> self(this);
    orvex::factory::Factory::instance().addFrameTick([self] {
        if (CardCreator* list = self.get())
            list->clipClips();
    });
}

void CardCreator::deleteCards() {
    deleteObjects();
    rollToStartingPoint();
}

void CardCreator::arrangeCards() {
    arrangeObjects(0, 0, ROW_WIDTH, ROW_HEIGHT, 1);
    // Moved rows may enter or leave the view, so visibility is worked out again right after the
    // layout.
    clipClips();
}

}  // namespace pages::download::table
