#include <gtest/gtest.h>

#include "orvex/factory/Factory.h"
#include "platform/system/System.h"

namespace orvex::factory {
namespace {

TEST(OperatingSystem, CodeFromTheDescription) {
    struct Case {
        const char* description;
        int code;
    };
    for (const Case& c :
         {Case{"Linux 6.1.0-18-amd64 x86_64", Factory::OS_ANDROID},
          Case{"Android 13 aarch64", Factory::OS_ANDROID}, Case{"Windows 10", Factory::OS_WINDOWS},
          Case{"WINDOWS 7 x86", Factory::OS_WINDOWS}, Case{"iPhone OS 16.1", Factory::OS_IOS},
          Case{"iPad OS 17 Linux kernel", Factory::OS_IOS}, Case{"iPhone", Factory::OS_OTHER},
          Case{"Mac OS 10.15", Factory::OS_OTHER}, Case{"", Factory::OS_OTHER}}) {
        EXPECT_EQ(Factory::osCodeOf(c.description), c.code) << c.description;
    }
}

TEST(OperatingSystem, ThisSystemIsCodedOnceFromThePlatformDescription) {
    EXPECT_EQ(Factory::OS(), Factory::osCodeOf(platform::system::osDescription()));
}

}  // namespace
}  // namespace orvex::factory
