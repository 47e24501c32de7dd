#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since the system started, 32-bit and wrapping after about
// 49.7 days. It goes on counting while the machine sleeps. In the toolkit's
// namespace: at global scope it would clash with the Windows function of the
// same name, which it reads there.
std::uint32_t GetTickCount();

using TickSource = std::function<std::uint32_t()>;

// The system's own count, as above: the backend's side (posix/, win32/).
std::uint32_t SystemTickCount();

// Lets tests drive the tick count; an empty source restores the system's.
// Returns the source that was in force.
TickSource SetTickSource(TickSource source);

}  // namespace platform
