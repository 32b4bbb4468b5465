#pragma once
// Whole-file reads on a worker thread, completed on the loop thread through
// Loop::post. Completions arrive in request order. A cancelled read, or one
// whose receiver is gone, never calls back.

#include <functional>
#include <memory>
#include <string>

#include "platform/Result.h"
#include "platform/WeakRef.h"
#include "platform/fs/Files.h"
#include "platform/loop/Loop.h"

namespace platform::fs {

class AsyncRead {
public:
    using Completion = std::function<void(Result<std::string>)>;

    AsyncRead() = default;  // an empty handle
    // Stops the completion from being called (safe after completion and on an empty handle).
    void cancel();
    // True until the completion ran or the read was cancelled.
    bool pending() const;

    struct State;
    explicit AsyncRead(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

// Reads `path` off the loop thread; `done` runs on `loop` (default Loop::current()).
// Dropping the handle does not cancel.
AsyncRead readFileAsync(const Path& path, AsyncRead::Completion done, Loop* loop = nullptr);
// As above; `done` is skipped when `receiver` is gone by then.
AsyncRead readFileAsync(const Path& path, WeakRef<WeakReferenceable> receiver, AsyncRead::Completion done,
                        Loop* loop = nullptr);

}  // namespace platform::fs
