/*
 * Keeps a running time by turning each tick reading into the milliseconds since the previous one,
 * adding them to the time as one flat total and splitting that back into fields, which are padded
 * separately for display.
 */
#include "clock/ElapsedCounter.h"

#include <algorithm>
#include <cstdio>

namespace stopwatch {
namespace {

constexpr std::uint64_t kMsPerSecond = 1000;
constexpr std::uint64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr std::uint64_t kMsPerHour = 60 * kMsPerMinute;

std::uint64_t TotalMs(ElapsedTime t)
{
    return t.Hours * kMsPerHour + t.Minutes * kMsPerMinute + t.Seconds * kMsPerSecond + t.Milliseconds;
}

std::string Padded(unsigned value, int digits)
{
    // Digits is a minimum width: 7 in three digits gives "007", while a 16-bit field's longest
    // value, 65535, still fits with its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%0*d", digits, static_cast<int>(value));
    return text;
}

}  // namespace

ElapsedTime Advance(ElapsedTime time, std::uint32_t deltaMs)
{
    // Summed in 64 bits, since a large delta could wrap a 32-bit total before the cap applies;
    // 3725004 ms splits into 1, 2, 5 and 4.
    const std::uint64_t total = std::min(TotalMs(time) + deltaMs, TotalMs(kLongestElapsed));
    return {static_cast<std::uint16_t>(total / kMsPerHour),
            static_cast<std::uint16_t>(total % kMsPerHour / kMsPerMinute),
            static_cast<std::uint16_t>(total % kMsPerMinute / kMsPerSecond),
            static_cast<std::uint16_t>(total % kMsPerSecond)};
}

DisplayTexts Format(ElapsedTime time)
{
    return {Padded(time.Hours, kHourDigits), Padded(time.Minutes, kMinuteDigits), Padded(time.Seconds, kSecondDigits),
            Padded(time.Milliseconds, kMillisecondDigits)};
}

void ElapsedCounter::Tick(std::uint32_t now)
{
    ThisTick = now;
    // From 0xFFFFFFF0 to 0x10 this gives 32 ms.
    TickDelta = ThisTick - LastTick;
    Time = Advance(Time, TickDelta);
    LastTick = ThisTick;
}

}  // namespace stopwatch
