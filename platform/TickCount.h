#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since the system started, 32-bit and wrapping after about
// 49.7 days. It goes on counting while the machine sleeps.
std::uint32_t GetTickCount();

namespace platform {

using TickSource = std::function<std::uint32_t()>;

// Lets tests drive the tick count; an empty source restores the system's.
// Returns the source that was in force.
TickSource SetTickSource(TickSource source);

}  // namespace platform
