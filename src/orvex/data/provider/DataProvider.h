#pragma once
// A named server method that elements bind to and call; one per name for the whole run.
//
//   objectInputData ... one call: cached answer on a later frame, or "dat1" from the sender
//                       and a JSONService that goes to the server
//   adapterInputData .. an answer arrives: "dat2" first (server answers only), then the
//                       receiver's binding alone, or every binding in binding order
//   inputError ........ "nterr1" from the document root with the text and the method path
//
// Subclasses (a Data tag's extend) may override adapterInputData to look at an answer
// first; they must then pass it on to this level.
//
// NOTE: while a broadcast runs, bindings made meanwhile wait for the next answer, and
// bindings removed meanwhile (their element destroyed by an earlier callback) are skipped.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvex/core/Object.h"
#include "orvex/data/provider/Output.h"
#include "orvex/data/provider/PropertyLoader.h"
#include "orvex/data/provider/ProviderTypes.h"
#include "platform/WeakRef.h"

namespace orvex::data::provider {

// Registered by dotted name (ClassRegistry) when it is a Data tag's extend class.
class DataProvider : public PropertyLoader, public core::Object, public platform::WeakReferenceable {
public:
    DataProvider();
    ~DataProvider() override;

    // With auto: objectInputData(sender, the default parameters), broadcast, cache first.
    void checkAutoLoad(Element* sender);

    void bindTarget(Element* target, Callback callback);
    // Removes the last binding of target; returns the number of bindings left.
    int unbindTarget(const Element* target);
    // Bindings of elements still there.
    std::size_t bindingCount() const;
    bool isBound(const Element* target) const;

    // parameter null is sent as the JSON text "null". Returns true when the answer is on
    // its way (cached, or the server call sent).
    bool objectInputData(Element* sender, const nlohmann::ordered_json& parameter, Receiver receiver = {},
                         bool caching = true);
    virtual bool adapterInputData(const Answer& answer, const Receiver& receiver, bool fromCache);
    virtual void inputError(const std::string& text, const std::string& method);

    // The element of the latest call; "dat2" of a server answer is sent from it.
    Element* sender() const { return sender_.get(); }

    virtual void destroy();

private:
    bool deliver(const Answer& answer, const Receiver& receiver);
    // Bindings of elements that went away without being destroyed.
    void pruneGone();

    std::vector<Output> outputing_;
    Receiver sender_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace orvex::data::provider
