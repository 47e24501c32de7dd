#include "platform/Memory.h"

#include <limits>

namespace {

// Memory left over for the window and the rest of the program after a load.
constexpr std::uint64_t kReserve = 32 << 20;

}  // namespace

std::uint64_t platform::LoadBudget(std::optional<std::uint64_t> available)
{
    if (!available)
        return std::numeric_limits<std::uint64_t>::max();
    return *available > kReserve ? *available - kReserve : 0;
}
