#include "platform/FrameRate.h"

#include <cmath>

namespace platform {

std::chrono::nanoseconds FramePeriodAtRate(double rate)
{
    // Written so that NaN fails the test too.
    if (!(rate >= 20 && rate <= 1000))
        rate = 60;
    return std::chrono::nanoseconds(std::llround(1e9 / rate));
}

}  // namespace platform
