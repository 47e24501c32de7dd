/*
 * Checks the stopwatch's time arithmetic, its display text and the counter that ties them to a
 * millisecond tick count. A table drives Advance, which adds a delta to a time and carries it up
 * through seconds, minutes and hours, stopping at 99:59:59.999. Format is checked field by field.
 * The counter tests call Start with a tick count before any Tick, since each Tick adds the time
 * since the latest Start or Tick.
 */
#include "clock/ElapsedCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace stopwatch {

// Stays outside the unnamed namespace: GoogleTest finds PrintTo by argument-dependent lookup,
// which searches the namespace of the printed type.
void PrintTo(const ElapsedTime& t, std::ostream* out)
{
    *out << t.Hours << ':' << t.Minutes << ':' << t.Seconds << '.' << t.Milliseconds;
}

namespace {

struct AdvanceCase {
    const char* what;
    ElapsedTime before;
    std::uint32_t delta;
    ElapsedTime after;
};

void PrintTo(const AdvanceCase& c, std::ostream* out)
{
    *out << c.what;
}

constexpr std::uint32_t kHour = 3'600'000;

class AdvanceTest : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(AdvanceTest, CarriesEveryMillisecond)
{
    const AdvanceCase& c = GetParam();
    EXPECT_EQ(Advance(c.before, c.delta), c.after) << c.what;
}

// Carry example: 995 + 16 = 1,011 ms, giving 1 s and 11 ms. 70,000 does not fit in 16 bits (at
// most 65,535) and must give 1 min 10 s. UINT32_MAX ms is about 1,193 hours, so it ends at the
// cap; added to 1 ms in 32 bits it would wrap to 0, which the last row would catch.
INSTANTIATE_TEST_SUITE_P(
    Table, AdvanceTest,
    ::testing::Values(AdvanceCase{"no time passed", {1, 2, 3, 4}, 0, {1, 2, 3, 4}},
                      AdvanceCase{"within a second", {0, 0, 0, 5}, 994, {0, 0, 0, 999}},
                      AdvanceCase{"the excess over a second is kept", {0, 0, 0, 995}, 16, {0, 0, 1, 11}},
                      AdvanceCase{"a held-up tick carries seconds in full", {0, 0, 0, 100}, 2'500, {0, 0, 2, 600}},
                      AdvanceCase{"beyond 16 bits of milliseconds", {0, 0, 0, 0}, 70'000, {0, 1, 10, 0}},
                      AdvanceCase{"seconds into minutes", {0, 0, 59, 999}, 1, {0, 1, 0, 0}},
                      AdvanceCase{"every carry in one tick", {0, 59, 59, 999}, 1, {1, 0, 0, 0}},
                      AdvanceCase{"ten hours at once", {0, 0, 0, 0}, 10 * kHour, {10, 0, 0, 0}},
                      AdvanceCase{"the last millisecond before the cap", {99, 59, 59, 998}, 1, {99, 59, 59, 999}},
                      AdvanceCase{"the cap holds", {99, 59, 59, 999}, 1, {99, 59, 59, 999}},
                      AdvanceCase{"a jump past the cap stops at it", {98, 0, 0, 0}, 5 * kHour, {99, 59, 59, 999}},
                      AdvanceCase{"the largest delta", {0, 0, 0, 0}, UINT32_MAX, {99, 59, 59, 999}},
                      AdvanceCase{
                          "the largest delta onto a running time", {0, 0, 0, 1}, UINT32_MAX, {99, 59, 59, 999}}));

struct FormatCase {
    ElapsedTime time;
    const char* hours;
    const char* minutes;
    const char* seconds;
    const char* milliseconds;
};

TEST(Format, PadsToTwoAndThreeDigits)
{
    const FormatCase cases[] = {
        {{0, 0, 0, 0}, "00", "00", "00", "000"},
        {{7, 8, 9, 5}, "07", "08", "09", "005"},
        {{99, 59, 59, 999}, "99", "59", "59", "999"},
        {{10, 10, 10, 10}, "10", "10", "10", "010"},
    };
    for (const auto& c : cases) {
        const DisplayTexts texts = Format(c.time);
        EXPECT_EQ(texts.Hours, c.hours);
        EXPECT_EQ(texts.Minutes, c.minutes);
        EXPECT_EQ(texts.Seconds, c.seconds);
        EXPECT_EQ(texts.Milliseconds, c.milliseconds);
    }
}

TEST(ElapsedCounter, MeasuresFromStartAndAcrossTheTickCountWrap)
{
    ElapsedCounter counter;
    // Starts 500 ticks before the count wraps to 0, so the ticks add 499, 601 and 50 ms.
    counter.Start(UINT32_MAX - 499);
    counter.Tick(UINT32_MAX);
    EXPECT_EQ(counter.Time, (ElapsedTime{0, 0, 0, 499}));
    counter.Tick(600);  // wrapped: 601 ms after UINT32_MAX
    EXPECT_EQ(counter.Time, (ElapsedTime{0, 0, 1, 100}));
    // And the next tick measures from the wrapped one.
    counter.Tick(650);
    EXPECT_EQ(counter.Time, (ElapsedTime{0, 0, 1, 150}));
}

TEST(ElapsedCounter, PausedTimeIsNotCounted)
{
    ElapsedCounter counter;
    counter.Start(1'000);
    counter.Tick(3'000);
    // Paused from 3,000 to 10,000; the next start measures afresh.
    counter.Start(10'000);
    counter.Tick(10'250);
    EXPECT_EQ(counter.Time, (ElapsedTime{0, 0, 2, 250}));
    counter.Zero();
    EXPECT_EQ(counter.Time, ElapsedTime{});
}

}  // namespace
}  // namespace stopwatch
