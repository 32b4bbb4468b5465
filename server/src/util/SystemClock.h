/*
 * Declares the Clock that reads the machine's real time.
 */
#pragma once

#include "util/Clock.h"

namespace server::util {

class SystemClock final : public Clock {
public:
    std::int64_t now() const override;
};

}  // namespace server::util
