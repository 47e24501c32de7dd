#pragma once

#include <cstdint>
#include <optional>

// How much more memory this process can take before something stops it: the
// out-of-memory killer of the system or of its control group, or a limit of
// its own. Work that would need more than this is refused up front, since on
// Linux an allocation rarely fails: the process is killed later instead.
namespace platform {

// The least of: the memory the system can give without swapping
// (MemAvailable), what the process's memory control groups have left, and
// what its address-space and data limits leave. Nothing when none is known.
std::optional<std::uint64_t> AvailableMemory();

// How much a load of data may take, of the memory available: all but what
// the window and the rest of the program keep; no bound where nothing is
// known.
std::uint64_t LoadBudget(std::optional<std::uint64_t> available);

}  // namespace platform
