// The running clock as its user watches it, through the window driver: the
// display following the tick count on its own, its cap, and the clock out of
// sight. Start, stop and init, and what a click reads, are the behaviour
// tests'.
#include "app/Unit1.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class RunControlWindow : public testing_support::MainWindow {
protected:
    // Whether the display comes to show the time on its own, the clock
    // running.
    bool Shows(const std::string& time)
    {
        return driver::WaitFor([&] { return Time() == time; });
    }
};

TEST_F(RunControlWindow, WhileRunningTheDisplayFollowsTheTickCount)
{
    driver::Click(StartButton());
    ticks.Advance(3'723'456);
    EXPECT_TRUE(Shows("01:02:03:456")) << Time();
    ticks.Advance(59'000);
    EXPECT_TRUE(Shows("01:03:02:456")) << Time();
}

TEST_F(RunControlWindow, TheDisplayStopsAtItsLastDigits)
{
    driver::Click(StartButton());
    ticks.Advance(99u * 3'600'000 + 59 * 60'000 + 59'000 + 990);
    EXPECT_TRUE(Shows("99:59:59:990")) << Time();
    ticks.Advance(5'000);
    EXPECT_TRUE(Shows("99:59:59:999")) << Time();
    ticks.Advance(3'600'000);
    driver::Click(StartButton());
    EXPECT_EQ(Time(), "99:59:59:999");
}

struct OutOfSight {
    const char* name;
    void (*leave)(TForm&);
};

class ClockOutOfSight : public RunControlWindow, public ::testing::WithParamInterface<OutOfSight> {};

// Out of sight, the running clock's timer does not wake the program; the
// time still runs on the tick count. A screen reader reading a time label
// meanwhile gets the time of now, and so does the first frame of the window
// once it is seen again.
TEST_P(ClockOutOfSight, RestsAndGivesTheTimeOfNowToWhoeverReadsIt)
{
    if (GetParam().leave == driver::Minimize)
        if (const std::string reason = driver::OutOfReach(driver::Reach::RestoreMinimized); !reason.empty())
            GTEST_SKIP() << reason;
    driver::Click(StartButton());
    ticks.Advance(1'000);
    ASSERT_TRUE(Shows("00:00:01:000")) << Time();
    EXPECT_TRUE(ClockTimer().Waking());

    GetParam().leave(*form);
    EXPECT_TRUE(driver::WaitFor([&] { return !ClockTimer().Waking(); }));
    EXPECT_TRUE(ClockTimer().Enabled());
    ticks.Advance(3'321);
    driver::ProcessEvents();
    EXPECT_EQ(Time(), "00:00:01:000");

    EXPECT_EQ(driver::AccessibleName(SecondsLabel()), "04");
    EXPECT_EQ(Time(), "00:00:04:321");

    // Each label that changed while out of sight shows the time of now the
    // first time it is painted again.
    ticks.Advance(58'913);
    std::optional<std::string> minutes, seconds, milliseconds;
    minutes = driver::TextAtNextPaint(MinutesLabel(), [&] {
        seconds = driver::TextAtNextPaint(SecondsLabel(), [&] {
            milliseconds = driver::TextAtNextPaint(MillisecondsLabel(), [&] { driver::Restore(*form); });
        });
    });
    EXPECT_EQ(minutes, "01");
    EXPECT_EQ(seconds, "03");
    EXPECT_EQ(milliseconds, "234");
    EXPECT_TRUE(ClockTimer().Waking());
}

INSTANTIATE_TEST_SUITE_P(Window, ClockOutOfSight,
                         ::testing::Values(OutOfSight{"Hidden", driver::Hide},
                                           OutOfSight{"Minimised", driver::Minimize}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
