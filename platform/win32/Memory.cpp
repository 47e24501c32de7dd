#include "platform/Memory.h"

#include <algorithm>

#include "platform/win32/WindowsHeader.h"

// Windows does not promise memory it has not got: an allocation beyond the
// commit limit fails (std::bad_alloc) instead of a kill later. Three bounds
// still matter, and the least of them is the answer:
// - the physical memory free now: beyond it the system pages, and a list
//   paged in and out at every repaint freezes the window as surely as a kill
//   loses it, so the page file is not counted as room (as MemAvailable on
//   Linux does not count swap);
// - what may still be committed (physical memory plus page files, less what
//   is committed already), which can be less than the free physical memory
//   when other programs have committed memory they have not touched yet;
// - the free part of this process's address space: 2 GB (4 GB on a 64-bit
//   Windows, if the program says it is large-address aware) for the 32-bit
//   build, where it is the tightest bound of all.
namespace platform {

std::optional<std::uint64_t> AvailableMemory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return std::nullopt;
    return std::min({static_cast<std::uint64_t>(status.ullAvailPhys),
                     static_cast<std::uint64_t>(status.ullAvailPageFile),
                     static_cast<std::uint64_t>(status.ullAvailVirtual)});
}

}  // namespace platform
