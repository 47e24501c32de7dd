/*
 * Gives the milliseconds since boot as a 32-bit count.
 */
#include "platform/TickCount.h"

#include <time.h>

std::uint32_t platform::SystemTickCount()
{
    // CLOCK_BOOTTIME, unlike CLOCK_MONOTONIC, includes time spent suspended.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
    // Keeps the low 32 bits, so the count wraps to 0 after 4,294,967,296 ms, about 49.7 days.
    return static_cast<std::uint32_t>(ms);
}
