#pragma once
// Fetches and reads the captions of one video at a time: a plain GET through the platform's
// HTTP client (as pictures are fetched), then CaptionReader; a file larger than
// READ_ON_LOOP_BYTES is read on a worker thread and handed back to the loop.
//
//   load(address, done) ... replaces any load under way; `done` runs later on the loop
//                           with the cues, or with none (and a trace line) when the file
//                           cannot be fetched or holds no captions
//   cancel() .............. nothing more is called; also on destruction

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/Result.h"
#include "platform/media/CaptionTrack.h"
#include "platform/net/HttpTransfer.h"

namespace pages::theater::movie {

class CaptionLoader {
public:
    using Track = std::shared_ptr<const platform::media::CaptionTrack>;
    using Done = std::function<void(Track track)>;
    static constexpr std::size_t READ_ON_LOOP_BYTES = 64 * 1024;

    CaptionLoader() = default;
    ~CaptionLoader() { cancel(); }
    CaptionLoader(const CaptionLoader&) = delete;
    CaptionLoader& operator=(const CaptionLoader&) = delete;

    void load(const std::string& address, Done done);
    void cancel();

private:
    // One load; a worker's result finds it gone (or replaced) through a weak reference.
    struct Pending {
        std::string address;
        Done done;
    };
    void finish(const std::shared_ptr<Pending>& pending,
                platform::Result<platform::media::CaptionTrack> read);

    platform::net::HttpTransfer transfer_;
    std::shared_ptr<Pending> pending_;
};

}  // namespace pages::theater::movie
