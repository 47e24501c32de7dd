#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Where platform::AvailableMemory looks on Linux, so that each source can be
// given from elsewhere: a tree of files shaped as /proc and /sys are, and the
// limits a process could have.
namespace platform::posix {

struct MemorySources {
    std::string proc = "/proc";  // MemAvailable, the control groups, the memory in use
    std::string sys = "/sys";  // the control groups' limits and charges
    // The soft limits of the address space and of the data segment; nothing
    // where there is none.
    std::optional<std::uint64_t> addressSpaceLimit;
    std::optional<std::uint64_t> dataLimit;
};

// This process's own: the system's /proc and /sys and its resource limits.
MemorySources ProcessMemorySources();

std::optional<std::uint64_t> AvailableMemory(const MemorySources& sources);

}  // namespace platform::posix
