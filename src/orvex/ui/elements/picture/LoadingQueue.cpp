/*
 * Runs picture loads one after another in a single shared queue. A loader reports its end through
 * the callback given in add, which frees the active place and starts the next one.
 */
#include "orvex/ui/elements/picture/LoadingQueue.h"

#include <algorithm>

namespace orvex::ui::elements::picture {

LoadingQueue& LoadingQueue::instance() {
    static LoadingQueue queue;
    return queue;
}

std::shared_ptr<PictureLoader> LoadingQueue::add(std::string address, PictureLoader::Callback onComplete,
                                                 PictureLoader::Callback onError,
                                                 platform::display::DisplayObject* target) {
    auto loader =
        std::make_shared<PictureLoader>(std::move(address), std::move(onComplete), std::move(onError), target,
                                        [this](PictureLoader& ended) { loadEnded(ended); });
    if (active_) {
        waiting_.push_back(loader);
    } else {
        // The loader becomes active before it begins, so that loadEnded recognises it whenever the
        // end is reported.
        active_ = loader;
        loader->beginLoad();
    }
    return loader;
}

void LoadingQueue::remove(const platform::display::DisplayObject* target) {
    // Waiting loads go first; otherwise startNext could begin another load for the same target.
    // With A active and B, C waiting, removing the target of A and C leaves B to start.
    std::erase_if(waiting_, [target](const std::shared_ptr<PictureLoader>& loader) {
        if (!loader->isFor(target))
            return false;
        loader->abandon();
        return true;
    });
    if (active_ && active_->isFor(target)) {
        active_->abandon();
        active_.reset();
        startNext();
    }
}

void LoadingQueue::loadEnded(PictureLoader& loader) {
    // A loader that no longer holds the active place must not free it for another.
    if (active_.get() != &loader)
        return;
    active_.reset();
    startNext();
}

void LoadingQueue::startNext() {
    if (active_ || waiting_.empty())
        return;
    active_ = waiting_.front();
    waiting_.pop_front();
    active_->beginLoad();
}

}  // namespace orvex::ui::elements::picture
