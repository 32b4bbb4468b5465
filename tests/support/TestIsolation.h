#pragma once
// Every test of a program starts as if the process were new, whatever ran before it and in
// whatever order (ctest runs each test in a process of its own; CI also runs each program
// whole, shuffled). The test main installs this listener; at the end of each test it
//
//   fails the test for work of its own still pending, which nothing can end once its loop
//   and HTTP client are gone: server calls in flight, a picture loading or waiting, a video
//   downloading or queued, a download task left in the application's director, a loop, HTTP
//   client or window still alive, the trace sink still pointing into the test;
//
//   and resets what the process keeps between tests to what a new process has: no data
//   binding (start-up installs it), no open cache table (the response cache, the
//   configuration, the topics, the examples, the login history), no global state, no API
//   base URL and no token, the factory without templates, documents or asset library, the
//   hooks tests set (directors, free space source, dispatch observer) back to none, and the
//   destroyed display objects released.
//
// The provider registry is left as it is: providers live for the whole run, hold their
// elements weakly and lose their bindings when the elements are destroyed.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>

namespace test {

class TestIsolation : public ::testing::EmptyTestEventListener {
public:
    // The application's director and file loader are created on first use and kept to the
    // end of the process, bound to the storage directory of that moment: bind them to
    // `storage`, a folder of this program, before any test runs.
    explicit TestIsolation(const std::filesystem::path& storage);

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    // Adds a failure to the current test for each piece of its work still pending, and drops
    // what can be dropped (a test that failed here must not make the next ones fail).
    void checkNothingPending();
    void resetProcessState();

    std::size_t callsInFlightAtStart_ = 0;
};

}  // namespace test
