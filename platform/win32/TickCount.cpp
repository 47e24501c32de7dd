#include "platform/TickCount.h"

#include "platform/win32/SystemTiming.h"

#include <algorithm>
#include <optional>

namespace platform::win32 {
namespace {

// Precise to the millisecond and counting the time the machine sleeps or
// hibernates, on every Windows the manifest names:
//
// - Windows 10 and later: QueryInterruptTimePrecise. The interrupt time is
//   the one that counts sleep (the "unbiased" one, QueryUnbiasedInterruptTime
//   and its precise form, leaves it out by definition), and the precise form
//   reads the timer hardware instead of stopping at the last clock interrupt.
// - Windows 7 and 8, which lack that call: the performance counter, precise
//   and documented to count sleep too, held to GetTickCount64, which counts
//   sleep but only moves at the clock interrupt (15.625 ms steps). Should the
//   two part by more than a few interrupts (a counter that did not count a
//   sleep), the count takes up again from the tick count, at most one
//   interrupt off, rather than lose the time slept.
//
// GetTickCount itself, the coarse count, would make the millisecond digits
// jump by 15 or 16 and a record hold a time up to 16 ms before its click.
class PreciseCount {
public:
    explicit PreciseCount(SystemTiming& timing) : timing_(timing), generation_(TimingGeneration()) {}

    bool Current() const { return generation_ == TimingGeneration(); }

    std::uint64_t Milliseconds()
    {
        if (const auto interrupt = timing_.InterruptTimePrecise())
            return *interrupt / 10'000u;
        const std::uint64_t counter = timing_.PerformanceCounter() / 10'000u;
        const std::uint64_t ticks = timing_.TickCount64();
        std::uint64_t now = anchorTicks_ + (counter - anchorCounter_);
        const std::uint64_t apart = now > ticks ? now - ticks : ticks - now;
        if (!anchored_ || apart > kMostApartMs) {
            anchored_ = true;
            anchorTicks_ = ticks;
            anchorCounter_ = counter;
            now = ticks;
        }
        // Taking up from the tick count again never sets the count back.
        last_ = std::max(last_, now);
        return last_;
    }

private:
    // Four clock interrupts: the tick count lags by up to one, the anchor by
    // up to one more.
    static constexpr std::uint64_t kMostApartMs = 64;

    SystemTiming& timing_;
    unsigned generation_;
    bool anchored_ = false;
    std::uint64_t anchorTicks_ = 0;
    std::uint64_t anchorCounter_ = 0;
    std::uint64_t last_ = 0;
};

}  // namespace
}  // namespace platform::win32

std::uint32_t platform::SystemTickCount()
{
    // Read on the window thread only. Begun anew when a test sets another
    // timing.
    static std::optional<win32::PreciseCount> count;
    if (!count || !count->Current())
        count.emplace(win32::Timing());
    // The same 32-bit count as GetTickCount's, wrapping after 49.7 days.
    return static_cast<std::uint32_t>(count->Milliseconds());
}
