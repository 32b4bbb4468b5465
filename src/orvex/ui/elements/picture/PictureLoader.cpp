/*
 * Runs one request from start to a single outcome. beginLoad hands the transfer two handlers,
 * which store either the decoded picture or an error text and then meet in finish; finish calls
 * the matching callback and afterwards the continuation. The two flags loading_ and abandoned_
 * guard each entry, so a late or repeated outcome is dropped. The object must be owned by a
 * shared_ptr, because finish and the no-client path take references to themselves.
 */
#include "orvex/ui/elements/picture/PictureLoader.h"

#include <string_view>

#include "orvex/core/PercentEncoding.h"
#include "platform/image/ImageDecoder.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"

namespace orvex::ui::elements::picture {

namespace {

bool keptAsIs(unsigned char c) {
    // Plain ASCII ranges keep the answer independent of the locale; bytes from 0x80 up match
    // nothing here, so UTF-8 text gets escaped.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // "%" is not in the list, so an address that already holds "%20" goes out as "%2520".
    return std::string_view("-_.!~*'();,/?:@&=+$#").find(char(c)) != std::string_view::npos;
}

}  // namespace

PictureLoader::PictureLoader(std::string address, Callback onComplete, Callback onError,
                             platform::display::DisplayObject* target, Callback onEnd)
    : address_(std::move(address)),
      onComplete_(std::move(onComplete)),
      onError_(std::move(onError)),
      onEnd_(std::move(onEnd)),
      target_(target) {}

PictureLoader::~PictureLoader() {
    // The handlers hold a bare this, so the transfer must end before the members they write to are
    // gone.
    transfer_.abort();
}

std::string PictureLoader::encodeURI(std::string_view address) {
    return core::percentEncode(address, keptAsIs);
}

void PictureLoader::beginLoad() {
    // A second call during a load is ignored, and abandoning is permanent: no later call starts a
    // request.
    if (loading_ || abandoned_)
        return;
    loading_ = true;
    auto* client = platform::net::HttpClient::current();
    if (client == nullptr) {
        // Fails like a transport error, but never inside the call that started it.
        errorText_ = "No HTTP client is running.";
        // The posted task must not keep the loader alive; if it is gone by then, nothing runs.
        std::weak_ptr<PictureLoader> weak = weak_from_this();
        if (auto* loop = platform::Loop::current()) {
            loop->post([weak] {
                if (auto self = weak.lock())
                    self->finish(false);
            });
        }
        return;
    }
    platform::net::HttpRequest request;
    request.method = platform::net::HttpMethod::Get;
    request.url = encodeURI(address_);
    platform::net::HttpHandlers handlers;
    handlers.done = [this](platform::net::HttpResponse& response) {
        auto decoded = platform::image::ImageDecoder::decode(std::string_view(response.body));
        if (decoded) {
            picture_ = std::move(decoded.value());
        } else {
            errorText_ = decoded.error().message;
        }
        finish(bool(picture_));
    };
    handlers.failed = [this](const platform::net::HttpFailure& failure) {
        errorText_ = failure.text;
        finish(false);
    };
    transfer_ = client->fetchBytes(std::move(request), std::move(handlers));
}

void PictureLoader::abandon() {
    abandoned_ = true;
    loading_ = false;
    transfer_.abort();
    onComplete_ = nullptr;
    onError_ = nullptr;
    onEnd_ = nullptr;
}

void PictureLoader::finish(bool ok) {
    if (abandoned_ || !loading_)
        return;
    // Cleared before the callbacks, so they see loading() as false and a second finish returns
    // early.
    loading_ = false;
    // NOTE: the callbacks may abandon this loader (their element goes away) or end the
    // queue's hold on it; keep it alive and read the continuation first.
    auto protector = shared_from_this();
    // Copies, because abandon() called from inside a callback empties the members, which would
    // destroy the function still running.
    Callback onEnd = onEnd_;
    Callback done = ok ? onComplete_ : onError_;
    if (done)
        done(*this);
    if (onEnd && !abandoned_)
        onEnd(*this);
}

}  // namespace orvex::ui::elements::picture
