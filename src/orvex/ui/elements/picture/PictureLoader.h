#pragma once
// One remote picture request of the loading queue: the address, what to call
// when it ends, the element it loads for.
//
// beginLoad percent-encodes the address as a whole URI, GETs it with no header
// of its own (remote pictures get neither the User-Agent nor the Authorization
// of the server calls) and decodes the answer. Success calls onComplete, a
// transport, HTTP or decoding failure onError; then the queue goes on. An
// abandoned loader calls nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/WeakRef.h"
#include "platform/display/DisplayObject.h"
#include "platform/net/HttpTransfer.h"
#include "platform/render/PixelBuffer.h"

namespace orvex::ui::elements::picture {

class PictureLoader : public std::enable_shared_from_this<PictureLoader> {
public:
    using Callback = std::function<void(PictureLoader& loader)>;

    PictureLoader(std::string address, Callback onComplete, Callback onError,
                  platform::display::DisplayObject* target, Callback onEnd);
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Every character other than ASCII letters, digits and - _ . ! ~ * ' ( ) ; , / ? : @ & = + $ #
    // becomes the percent-escapes of its UTF-8 bytes (upper-case hexadecimal).
    static std::string encodeURI(std::string_view address);

    void beginLoad();
    // Stops the request; none of the callbacks runs afterwards.
    void abandon();

    const std::string& address() const { return address_; }
    // The element it loads for (identity only: it may be on its way out).
    platform::display::DisplayObject* target() const { return target_; }
    bool isFor(const platform::display::DisplayObject* element) const { return target_ == element; }

    bool loading() const { return loading_; }
    // The decoded picture, once it arrived.
    const platform::render::SharedPixels& picture() const { return picture_; }
    // Why the load failed ("" while none did).
    const std::string& errorText() const { return errorText_; }

private:
    void finish(bool ok);

    std::string address_;
    Callback onComplete_;
    Callback onError_;
    Callback onEnd_;
    platform::display::DisplayObject* target_ = nullptr;
    platform::net::HttpTransfer transfer_;
    platform::render::SharedPixels picture_;
    std::string errorText_;
    bool loading_ = false;
    bool abandoned_ = false;
};

}  // namespace orvex::ui::elements::picture
