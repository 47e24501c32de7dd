#include "platform/TickCount.h"

#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <time.h>
#endif

namespace {

platform::TickSource& Override()
{
    static platform::TickSource source;
    return source;
}

std::uint32_t SystemTickCount()
{
#ifdef _WIN32
    return ::GetTickCount();
#else
    // CLOCK_BOOTTIME, unlike CLOCK_MONOTONIC, includes time spent suspended.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u
                    + static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
    return static_cast<std::uint32_t>(ms);
#endif
}

}  // namespace

namespace platform {

std::uint32_t GetTickCount()
{
    const auto& source = Override();
    return source ? source() : SystemTickCount();
}

TickSource SetTickSource(TickSource source)
{
    return std::exchange(Override(), std::move(source));
}

}  // namespace platform
