#include "platform/TickCount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fstream>
#endif

namespace {

// The system's own count since it started, read past the toolkit and by
// another way than the toolkit's. On Windows this is the global function that
// the toolkit's one must live beside; it moves only at the clock interrupt
// (15.625 ms apart on a stock Windows), and the toolkit's precise count may be
// that much ahead of or behind it. On Linux it is the kernel's uptime, which
// counts suspended time too, given in hundredths of a second.
#ifdef _WIN32
constexpr std::int32_t kSlackMs = 16;

std::uint32_t SystemCount()
{
    return ::GetTickCount();
}
#else
constexpr std::int32_t kSlackMs = 10;

std::uint32_t SystemCount()
{
    std::ifstream uptime("/proc/uptime");
    std::uint64_t seconds = 0;
    char point = 0;
    unsigned hundredths = 0;
    uptime >> seconds >> point >> hundredths;
    EXPECT_TRUE(uptime && point == '.') << "cannot read /proc/uptime";
    return static_cast<std::uint32_t>(seconds * 1000u + hundredths * 10u);
}
#endif

// Whether the count lies between two readings of the system's, in wrapping
// arithmetic: a count in other units, or from a clock that stops in
// suspend, falls outside.
void ExpectBetween(std::uint32_t before, std::uint32_t count, std::uint32_t after)
{
    const auto ahead = static_cast<std::int32_t>(count - before);
    EXPECT_GE(ahead, -kSlackMs);
    EXPECT_LE(ahead, static_cast<std::int32_t>(after - before) + kSlackMs);
}

// Restores whatever source was in force when the test began.
class TickCountTest : public ::testing::Test {
protected:
    void TearDown() override { platform::SetTickSource(std::move(saved_)); }
    platform::TickSource saved_ = platform::SetTickSource({});
};

TEST_F(TickCountTest, FollowsTheSystemCountInMilliseconds)
{
    const std::uint32_t before = SystemCount();
    const std::uint32_t count = platform::GetTickCount();
    ExpectBetween(before, count, SystemCount());
}

TEST_F(TickCountTest, SystemCountMovesForward)
{
    const std::uint32_t first = platform::GetTickCount();
    std::uint32_t now = first;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (now == first && std::chrono::steady_clock::now() < deadline)
        now = platform::GetTickCount();
    ASSERT_NE(now, first) << "the count stood still for 5 s";
    // Forward by a little, not backward (which would be a huge unsigned step).
    EXPECT_LT(static_cast<std::uint32_t>(now - first), 5000u);
}

TEST_F(TickCountTest, ASourceDrivesTheCountUntilItIsRemoved)
{
    std::uint32_t fake = 0xFFFF'FFF0u;
    EXPECT_FALSE(platform::SetTickSource([&fake] { return fake; }));
    EXPECT_EQ(platform::GetTickCount(), 0xFFFF'FFF0u);
    fake += 0x20;  // wraps, as the real count does after 49.7 days
    EXPECT_EQ(platform::GetTickCount(), 0x10u);

    // Setting another source hands back the one it replaces.
    platform::TickSource previous = platform::SetTickSource([] { return 7u; });
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous(), 0x10u);
    EXPECT_EQ(platform::GetTickCount(), 7u);

    // An empty source brings back the system's count.
    EXPECT_TRUE(platform::SetTickSource({}));
    const std::uint32_t before = SystemCount();
    const std::uint32_t count = platform::GetTickCount();
    ExpectBetween(before, count, SystemCount());
}

}  // namespace
