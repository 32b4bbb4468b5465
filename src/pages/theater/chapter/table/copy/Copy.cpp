#include "pages/theater/chapter/table/copy/Copy.h"

#include "app/data/ConfigTable.h"
#include "events/LoadEventType.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/events/MouseEventType.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "pages/download/director/Director.h"

namespace pages::theater::chapter::table::copy {

using orvex::events::OVEvent;
using pages::download::director::Director;

namespace {

// Not owned: a director set here must stay alive until it is replaced, or until null brings
// Director::instance() back.
Director* chosenDirector = nullptr;

}  // namespace

void Copy::setDirector(Director* director) {
    chosenDirector = director;
}

Director& Copy::director() {
    return chosenDirector ? *chosenDirector : Director::instance();
}

Copy::Copy() {
    signProperty("id", [this](const std::string& value) {
        topicID_ = int(orvex::Value(orvex::Value::parseNumber(value)).toInt());
    });
    signProperty("path", [this](const std::string& value) { path_ = value; });
    signProperty("picture", [this](const std::string& value) { picture_ = value; });
    // Read once, at construction: a later change of the current course does not reach this button.
    // Without the table the course ID stays 0.
    if (auto* config = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
            app::data::ConfigTable::NAME))
        courseID_ = config->getConfig()->currentCourseID;
    attachEvent(events::LoadEventType::UPDATE_STATUS, this, &Copy::statusUpdated);
    attachEvent(orvex::events::MouseEventType::MOUSE_CLICK, this, &Copy::clicked, BACKGROUND);
    onAfterCreateChildren(this, &Copy::childrenReady);
    onDestroy(this, &Copy::forgetTask);
}

void Copy::childrenReady(OVEvent&) {
    // The id property must be set by now, since the lookup runs once and topicID_ is 0 until then.
    task_ = director().findTask(courseID_, topicID_);
    if (task_)
        task_->attachTarget(this);
    else
        showStatus(LoadingTask::READY, "00.0");
}

void Copy::showStatus(int status, const std::string& ratio) {
    pages::download::loadTask::CopyView::show(*this, status, ratio);
}

void Copy::statusUpdated(OVEvent& event) {
    // Its own only: a "dlod1" never bubbles, but a child could send one.
    if (event.origin() != this)
        return;
    showStatus(int(event.dataA.toInt()), event.dataB.toText());
}

void Copy::clicked(OVEvent&) {
    if (!task_) {
        loadTopic(courseID_, topicID_);
        return;
    }
    if (task_->status() == LoadingTask::LOADED) {
        // The move empties task_ before the director is called, while the local pointer keeps the
        // task alive until deleteTask returns.
        const auto task = std::move(task_);
        task_.reset();
        director().deleteTask(task);
        return;
    }
    task_->toggle();
}

void Copy::topicLoaded(const data::VideoPlayXml& xml) {
    auto task = director().findOrCreateTask(courseID_, topicID_, path_, picture_);
    const int status = xml.status();
    for (const pugi::xml_node movie : xml.movies()) {
        const std::string address = movie.attribute("url3").value();
        // A movie without a download address has nothing to fetch.
        if (!address.empty())
            task->addVideo(address, status);
    }
    // A task that cannot be saved now (a full or read-only disk) is saved when it can.
    task->save();
    task->toggle();
    task_ = task;
    task_->attachTarget(this);
}

void Copy::forgetTask(OVEvent&) {
    // The task is shared and may outlive this element, so its pointer to the element has to be
    // withdrawn here.
    if (task_)
        task_->detachTarget(this);
    task_.reset();
}

}  // namespace pages::theater::chapter::table::copy
