/*
 * Reads the tick count from one replaceable source shared by the whole process, or from the system
 * while that source is empty.
 */
#include "platform/TickCount.h"

#include <utility>

namespace {

platform::TickSource& Override()
{
    static platform::TickSource source;
    return source;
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
