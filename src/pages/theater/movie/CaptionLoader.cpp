/*
 * Turns a caption address into a track by way of an HTTP fetch and a parse, which runs on the loop
 * or, for large bodies, on a worker. The Pending object is the identity of a load: pending_ holds
 * the current one, and a result whose Pending is no longer that one is dropped. Results that are
 * still wanted all pass through finish().
 */
#include "pages/theater/movie/CaptionLoader.h"

#include "orvex/ui/elements/picture/PictureLoader.h"
#include "platform/loop/Loop.h"
#include "platform/media/CaptionReader.h"
#include "platform/net/HttpClient.h"
#include "platform/net/JsonWorker.h"
#include "platform/system/Trace.h"

namespace pages::theater::movie {

using platform::media::CaptionReader;
using platform::media::CaptionTrack;

void CaptionLoader::cancel() {
    transfer_.abort();
    pending_.reset();
}

void CaptionLoader::load(const std::string& address, Done done) {
    cancel();
    auto pending = std::make_shared<Pending>(Pending{address, std::move(done)});
    pending_ = pending;
    auto* client = platform::net::HttpClient::current();
    auto* loop = platform::Loop::current();
    if (!client || !loop) {
        platform::system::trace("The captions are not shown: " + address + ": no HTTP client is running");
        if (loop)
            loop->post([this, weak = std::weak_ptr<Pending>(pending)] {
                // The lock is tested before pending_ is read, since the loader may be gone when
                // this runs. The empty message keeps finish() from tracing a second time.
                if (auto still = weak.lock(); still && still == pending_)
                    finish(still, platform::Error{0, ""});
            });
        return;
    }
    platform::net::HttpRequest request;
    request.url = orvex::ui::elements::picture::PictureLoader::encodeURI(address);
    platform::net::HttpHandlers handlers;
    handlers.done = [this, pending, loopId = loop->id()](platform::net::HttpResponse& response) {
        // A body of exactly 65536 bytes is still read here; 65537 go to the worker.
        if (response.body.size() <= READ_ON_LOOP_BYTES) {
            finish(pending, CaptionReader::read(response.body));
            return;
        }
        // A long file (an hour of cues) is read off the loop thread.
        std::weak_ptr<Pending> weak = pending;
        platform::net::JsonWorker::shared().submit([this, weak, loopId, bytes = std::move(response.body)] {
            auto read = std::make_shared<platform::Result<CaptionTrack>>(CaptionReader::read(bytes));
            // Only the parse runs on the worker; pending_ is compared and `done` called back on
            // the loop that started the load.
            platform::Loop::postTo(loopId, [this, weak, read] {
                if (auto still = weak.lock(); still && still == pending_)
                    finish(still, std::move(*read));
            });
        });
    };
    handlers.failed = [this, pending](const platform::net::HttpFailure& failure) {
        finish(pending, platform::Error{failure.id, failure.text});
    };
    transfer_ = client->fetchBytes(std::move(request), std::move(handlers));
}

void CaptionLoader::finish(const std::shared_ptr<Pending>& pending, platform::Result<CaptionTrack> read) {
    if (pending != pending_)
        return;
    // Cleared before `done` runs, so a load() made from inside `done` keeps its new Pending.
    pending_.reset();
    Track track;
    if (read.ok())
        track = std::make_shared<const CaptionTrack>(std::move(read.value()));
    else if (!read.error().message.empty())
        platform::system::trace("The captions are not shown: " + pending->address + ": " +
                                read.error().message);
    if (pending->done)
        pending->done(std::move(track));
}

}  // namespace pages::theater::movie
