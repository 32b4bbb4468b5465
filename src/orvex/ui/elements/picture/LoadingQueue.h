#pragma once
// The process-wide queue of remote pictures: one load runs at a time, the others
// wait in the order they were asked for. A table that creates many cards at once
// thus fetches and decodes their covers one after another, and a card that goes
// away before its turn costs nothing.
//
// NOTE: loop thread only.

#include <deque>
#include <memory>
#include <string>

#include "orvex/ui/elements/picture/PictureLoader.h"

namespace orvex::ui::elements::picture {

class LoadingQueue {
public:
    static LoadingQueue& instance();

    // Creates the load; it starts at once when nothing is loading, else it waits.
    std::shared_ptr<PictureLoader> add(std::string address, PictureLoader::Callback onComplete,
                                       PictureLoader::Callback onError,
                                       platform::display::DisplayObject* target);
    // Drops every load of the element: an active one is abandoned and the next
    // waiting one starts at once; waiting ones leave the list.
    void remove(const platform::display::DisplayObject* target);

    const std::shared_ptr<PictureLoader>& active() const { return active_; }
    std::size_t waitingCount() const { return waiting_.size(); }

private:
    LoadingQueue() = default;

    void loadEnded(PictureLoader& loader);
    void startNext();

    std::shared_ptr<PictureLoader> active_;
    std::deque<std::shared_ptr<PictureLoader>> waiting_;
};

}  // namespace orvex::ui::elements::picture
