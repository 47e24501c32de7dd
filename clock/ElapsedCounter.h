#pragma once

#include <compare>
#include <cstdint>
#include <string>

// The clock's rules are the stopwatch's: a namespace named for the folder
// would clash with the C library's ::clock, which <ctime> declares at global
// scope.
namespace stopwatch {

// The time a stopwatch shows.
struct ElapsedTime {
    std::uint16_t Hours = 0;
    std::uint16_t Minutes = 0;
    std::uint16_t Seconds = 0;
    std::uint16_t Milliseconds = 0;

    friend auto operator<=>(const ElapsedTime&, const ElapsedTime&) = default;
};

// The display has two hour digits; the count stops here rather than wrap.
inline constexpr ElapsedTime kLongestElapsed{99, 59, 59, 999};

// Adds delta milliseconds, carried in full into seconds, minutes and hours,
// and stops at kLongestElapsed.
ElapsedTime Advance(ElapsedTime time, std::uint32_t deltaMs);

// The four display texts, of these many digits each, zeros in front.
inline constexpr int kHourDigits = 2;
inline constexpr int kMinuteDigits = 2;
inline constexpr int kSecondDigits = 2;
inline constexpr int kMillisecondDigits = 3;
struct DisplayTexts {
    std::string Hours, Minutes, Seconds, Milliseconds;
};
DisplayTexts Format(ElapsedTime time);

// The counters of a running clock and its tick accounting. The time between
// two tick-count readings is taken in 32-bit unsigned arithmetic, so a wrap of
// the tick count between them still gives the true difference.
struct ElapsedCounter {
    ElapsedTime Time;
    std::uint32_t LastTick = 0;
    std::uint32_t ThisTick = 0;
    std::uint32_t TickDelta = 0;

    void Zero() { Time = {}; }
    // The next tick measures from now.
    void Start(std::uint32_t now) { LastTick = now; }
    void Tick(std::uint32_t now);
};

}  // namespace stopwatch
