#pragma once
// Where answer bodies are read as JSON: off the loop thread, so a large answer (the
// whole catalogue) costs the loop only the hand-over. The client hands each body to a
// worker and takes the finished value back through Loop::postTo; it delivers the
// answers in the order their transfers ended, whatever order the reads finish in.
//
//   shared() ... the process-wide pool (two threads, started on first use, joined at
//                process exit; reads still queued then are dropped)
//   submit() ... thread-safe; never runs the job inside the call
//
// NOTE: jobs must not touch anything of the loop thread; they hand their result back
// with Loop::postTo only.

#include <functional>

namespace platform::net {

class JsonWorker {
public:
    using Job = std::function<void()>;

    virtual ~JsonWorker() = default;
    virtual void submit(Job job) = 0;

    static JsonWorker& shared();
};

}  // namespace platform::net
