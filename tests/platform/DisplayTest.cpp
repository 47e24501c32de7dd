// The timer keeps the frames of its window's display, where there is more
// than one: the display the window opens on, the one it is moved to while the
// timer runs, and the rate its display is set to meanwhile.
#include "platform/FrameRate.h"
#include "platform/Timer.h"
#include "tests/support/Driver.h"
#include "tests/support/TickingForm.h"
#include "tests/support/TwoDisplays.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using driver::TwoDisplays;
using platform::FramePeriodAtRate;

constexpr int kOnTheLeft = 100;
constexpr int kOnTheRight = TwoDisplays::kDisplayWidth + 100;

class TimerOnTwoDisplays : public testing_support::TickingForm {
protected:
    void SetUp() override
    {
        if (const std::string reason = TwoDisplays::OutOfReach(); !reason.empty())
            GTEST_SKIP() << reason;
        Open();
    }

    void MoveTo(int left) { form.SetBounds(left, 100, 200, 120); }

    // The period the timer asks for once the window system has told it.
    bool PeriodBecomes(std::chrono::nanoseconds period)
    {
        driver::WaitFor([&] { return timer->Period() == period; }, std::chrono::milliseconds(2000));
        return timer->Period() == period;
    }

    // It still ticks, at whatever period.
    bool Ticks()
    {
        const int before = ticked;
        return driver::WaitFor([&] { return ticked > before; });
    }

    TwoDisplays displays{60, 144};
};

// 144 Hz gives 6.9 ms frames, 60 Hz 16.7: the timer takes the frames of the
// display the window is dragged to, while it runs, both ways.
TEST_F(TimerOnTwoDisplays, FollowsItsWindowToTheOtherDisplayWhileItRuns)
{
    MoveTo(kOnTheRight);
    EXPECT_TRUE(PeriodBecomes(FramePeriodAtRate(144))) << "opened on the right";
    timer->SetEnabled(true);
    EXPECT_TRUE(Ticks());

    MoveTo(kOnTheLeft);
    EXPECT_TRUE(PeriodBecomes(FramePeriodAtRate(60))) << "moved to the left while running";
    EXPECT_TRUE(Ticks());
    MoveTo(kOnTheRight);
    EXPECT_TRUE(PeriodBecomes(FramePeriodAtRate(144))) << "moved back while running";
    EXPECT_TRUE(Ticks());
}

// Its display set to another rate while it runs, the timer keeps the new one;
// the other display's rate is none of its business.
TEST_F(TimerOnTwoDisplays, FollowsItsDisplayToAnotherRateWhileItRuns)
{
    timer->SetEnabled(true);
    ASSERT_EQ(timer->Period(), FramePeriodAtRate(60));

    displays.SetRate(TwoDisplays::kLeft, 120);
    EXPECT_TRUE(PeriodBecomes(FramePeriodAtRate(120)));
    displays.SetRate(TwoDisplays::kRight, 30);
    driver::ProcessEvents();
    EXPECT_EQ(timer->Period(), FramePeriodAtRate(120));
    displays.SetRate(TwoDisplays::kLeft, 30);
    EXPECT_TRUE(PeriodBecomes(FramePeriodAtRate(30)));
    EXPECT_TRUE(Ticks());
}

}  // namespace
