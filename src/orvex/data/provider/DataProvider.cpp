/*
 * Requests data through a JSON service and passes the answers to the callbacks bound to elements.
 * objectInputData tries the cache first, then sends a lock event and loads from the server.
 * adapterInputData takes an answer, sends the matching unlock for a server load and lets deliver
 * call one binding or all of them. The binding list and the remembered sender are shared by these
 * steps, and bindings whose element is gone are pruned along the way.
 */
#include "orvex/data/provider/DataProvider.h"

#include <algorithm>
#include <utility>

#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/JSON/JSONService.h"
#include "orvex/events/DataEventType.h"
#include "orvex/events/ErrorEvenType.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/DataBindedSprite.h"
#include "platform/system/Trace.h"

namespace orvex::data::provider {

namespace {

ui::elements::element::StagedSprite* documentRoot() {
    return factory::Factory::instance().document();
}

}  // namespace

DataProvider::DataProvider() = default;

DataProvider::~DataProvider() = default;

void DataProvider::checkAutoLoad(Element* sender) {
    if (auto_) {
        // The empty receiver addresses the answer to all bindings, and the cache may serve it.
        objectInputData(sender, parameter_, {}, true);
    }
}

void DataProvider::pruneGone() {
    std::erase_if(outputing_, [](const Output& o) { return !o.alive; });
}

void DataProvider::bindTarget(Element* target, Callback callback) {
    pruneGone();
    if (target == nullptr) {
        return;
    }
    // The pointer serves to find the binding, the Receiver tells whether the element still lives,
    // and the serial tells apart several bindings of one element.
    outputing_.push_back(Output{target, Receiver(target), std::move(callback), nextSerial_++});
}

int DataProvider::unbindTarget(const Element* target) {
    pruneGone();
    // Searches from the end, so the newest binding goes first: with A, B, A bound, unbinding A
    // removes the third. The result counts the bindings left for all targets.
    for (auto it = outputing_.rbegin(); it != outputing_.rend(); ++it) {
        if (it->target == target) {
            // A reverse iterator's base() points one element further on, so it is advanced first
            // to erase the element found.
            outputing_.erase(std::next(it).base());
            break;
        }
    }
    return static_cast<int>(outputing_.size());
}

std::size_t DataProvider::bindingCount() const {
    return static_cast<std::size_t>(
        std::count_if(outputing_.begin(), outputing_.end(), [](const Output& o) { return bool(o.alive); }));
}

bool DataProvider::isBound(const Element* target) const {
    // The address alone is not enough, because a new element may occupy the memory of a destroyed
    // one.
    return std::any_of(outputing_.begin(), outputing_.end(),
                       [target](const Output& o) { return o.target == target && o.alive; });
}

bool DataProvider::objectInputData(Element* sender, const nlohmann::ordered_json& parameter,
                                   Receiver receiver, bool caching) {
    const std::string parameterText = parameter.dump();
    auto service = adapter_->createJSON();
    sender_ = sender;
    // A cache hit returns before any lock is sent. The receiver is not moved here because the
    // server load below still needs it.
    if (caching && service->loadFromCache(parameterText, this, receiver)) {
        return true;
    }
    ui::elements::element::StagedSprite* from = sender;
    if (from == nullptr) {
        from = documentRoot();
    }
    // With neither a sender nor a document there is nothing to lock, and the load goes ahead. A
    // false result from sendEvent stops the request before the service is added to the adapter.
    const bool locked =
        from == nullptr || from->sendEvent(events::DataEventType::DATA_LOCK, true, name_, method_);
    if (!locked) {
        return false;
    }
    adapter_->addJSON(service);
    service->loadFromServer(parameterText, this, type_, std::move(receiver), caching);
    return true;
}

bool DataProvider::adapterInputData(const Answer& answer, const Receiver& receiver, bool fromCache) {
    // Only a server load sent a lock, so a cached answer must not send an unlock.
    if (!fromCache) {
        // An element destroyed since its call can no longer reach the busy prompt: the
        // document sends the unlock in its place, so the screen is never left locked.
        ui::elements::element::StagedSprite* from = sender_.get();
        if (from == nullptr) {
            from = documentRoot();
        }
        if (from != nullptr && !from->sendEvent(events::DataEventType::DATA_UNLOCK, true, name_, method_)) {
            return false;
        }
    }
    return deliver(answer, receiver);
}

bool DataProvider::deliver(const Answer& answer, const Receiver& receiver) {
    // An expired receiver named an element that is now gone. It must be told apart from an empty
    // one, which would send the answer to all bindings.
    if (receiver.expired()) {
        return false;
    }
    pruneGone();
    if (Element* only = receiver.get()) {
        for (auto it = outputing_.rbegin(); it != outputing_.rend(); ++it) {
            // Only the newest binding of the element gets the answer. One without a callback still
            // counts as delivered.
            if (it->target == only) {
                // A copy: the callback may unbind (and so destroy) its own binding.
                Callback callback = it->callback;
                if (callback) {
                    callback(answer, name_);
                }
                return true;
            }
        }
        return false;
    }
    // Callbacks may bind or unbind, which would invalidate iterators into the live list. A binding
    // added during the loop does not get this answer.
    const std::vector<Output> snapshot = outputing_;
    for (const Output& output : snapshot) {
        // Checked again before each call: if the first callback unbinds the second, the second is
        // skipped. The serial is compared because one element may have several bindings.
        const bool stillBound = std::any_of(outputing_.begin(), outputing_.end(), [&](const Output& o) {
            return o.serial == output.serial && o.alive;
        });
        if (stillBound && output.callback) {
            output.callback(answer, name_);
        }
    }
    return true;
}

void DataProvider::inputError(const std::string& text, const std::string& method) {
    if (auto* root = documentRoot()) {
        root->sendEvent(events::ErrorEvenType::NETWORK_ERROR, true, text, method);
        return;
    }
    platform::system::trace("Network error before the document exists: " + text + " (" + method + ")");
}

// When called from within a callback, this also ends a running delivery, since no remaining serial
// is found in the emptied list.
void DataProvider::destroy() {
    outputing_.clear();
    sender_.reset();
}

}  // namespace orvex::data::provider
