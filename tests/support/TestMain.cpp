#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempDir.h"
#include "support/TestIsolation.h"

int main(int argc, char** argv) {
    // Tests never open a window or a sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // What the process keeps to its end lives in a folder of the program, not of one test.
    test::TempDir storage;
    ::testing::UnitTest::GetInstance()->listeners().Append(new test::TestIsolation(storage.path()));
    return RUN_ALL_TESTS();
}
