#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "http/Request.h"

namespace server::http {

// Reads HTTP/1.x requests from the bytes of a connection as they arrive, holding no more than the
// limits allow: a head larger than largestHead is refused with 431, a body larger than largestBody
// with 413 — a declared length as soon as the head is read, a chunked body as soon as its chunks
// add up to more. Bytes after a complete request stay for the next one (pipelining).
class RequestReader {
public:
    struct Limits {
        std::size_t largestHead = 16 * 1024;
        std::size_t largestBody = 64 * 1024;
    };
    enum class State {
        IDLE,      // nothing of the next request yet
        HEAD,      // the request line and headers are arriving
        BODY,      // the head is read, the body is arriving
        COMPLETE,  // take() the request
        FAILED,    // failure() is the status to answer with; the connection cannot be read further
    };

    explicit RequestReader(Limits limits) : limits_(limits) {}

    // Takes the bytes and reads as far as they go. Returns the new state.
    State feed(std::string_view bytes);
    State state() const { return state_; }
    int failure() const { return failure_; }

    // The complete request; the reader goes on with the bytes left over.
    Request take();

    // Once the head is read: whether the client waits for "100 Continue" before sending the body.
    bool expectsContinue() const { return expectsContinue_; }
    // The declared body length, or the largest body for a chunked one.
    std::size_t bodyBound() const { return chunked_ ? limits_.largestBody : contentLength_; }

private:
    enum class Chunk { SIZE, DATA, DATA_END, TRAILERS };

    State advance();
    State fail(int status);
    bool parseHead(std::string_view head);
    State readBody();
    State readChunks();

    Limits limits_;
    State state_ = State::IDLE;
    int failure_ = 0;
    std::string pending_;       // bytes not yet consumed
    std::size_t scanned_ = 0;   // of pending_, searched for the head's end already
    Request request_;
    bool chunked_ = false;
    bool expectsContinue_ = false;
    std::size_t contentLength_ = 0;
    Chunk chunk_ = Chunk::SIZE;
    std::size_t chunkLeft_ = 0;
    std::size_t trailerBytes_ = 0;
};

}  // namespace server::http
