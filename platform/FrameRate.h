#pragma once

#include <chrono>

namespace platform {

// The time between two frames of a screen that reports `rate` frames a
// second. A rate below 20 or above 1000 (0 and 1 stand for the hardware's
// default, which nobody knows; anything else there is nonsense) counts as
// the common 60.
std::chrono::nanoseconds FramePeriodAtRate(double rate);

}  // namespace platform
