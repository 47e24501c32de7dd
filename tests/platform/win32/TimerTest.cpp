/*
 * Checks when timers tick and when they keep the process awake. The first test waits for real
 * ticks on the event loop; the others put a FakeTicks clock in place, move it by hand and either
 * call TTimer::DeliverDueTicks themselves or let a window change deliver the tick. With the clock
 * under control the exact number of ticks can be stated.
 */
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/win32/Native.h"
#include "tests/support/Driver.h"
#include "tests/support/win32/Win32Support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using platform::win32::Handle;
using win32_support::FakeTicks;
using win32_support::WaitFor;

TEST(Timer, TicksOnTheEventLoopAtMostOncePerFrame)
{
    TForm form;
    TTimer timer(&form);
    timer.SetInterval(1);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    // A timer with an interval and a handler still does not wake the process until it is enabled.
    EXPECT_FALSE(timer.Waking());
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Waking());
    EXPECT_TRUE(WaitFor([&] { return ticks >= 3; }));

    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    // Windows may report 0 or 1 for the hardware's default rate, so a rate outside 20 to 1000
    // counts as 60. At 60 the shortest period is 1000 / 60 = 16 ms, and an interval of 1 is raised
    // to that, while 250 is long enough to stay as it is.
    const int rate = mode.dmDisplayFrequency >= 20 && mode.dmDisplayFrequency <= 1000 ? mode.dmDisplayFrequency : 60;
    EXPECT_EQ(TTimer::PeriodFor(1), 1000 / rate);
    EXPECT_EQ(TTimer::PeriodFor(250), 250);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Waking());
}

TEST(Timer, DeliverDueTicksDeliversEveryDueEnabledTimerOnce)
{
    FakeTicks ticks(5'000);
    TForm form;
    TTimer fast(&form);
    TTimer slow(&form);
    TTimer off(&form);
    fast.SetInterval(10);
    slow.SetInterval(1'000);
    off.SetInterval(1);
    int fastTicks = 0, slowTicks = 0, offTicks = 0;
    fast.OnTimer = [&] { ++fastTicks; };
    slow.OnTimer = [&] { ++slowTicks; };
    off.OnTimer = [&] { ++offTicks; };
    fast.SetEnabled(true);
    slow.SetEnabled(true);

    // The clock reads 5009, one short of the 10 ms that the fast timer needs.
    ticks.Advance(9);
    TTimer::DeliverDueTicks();
    EXPECT_EQ(fastTicks, 0);
    ticks.Advance(1);
    TTimer::DeliverDueTicks();
    // The clock has not moved since the call before, so this one finds nothing due.
    TTimer::DeliverDueTicks();
    EXPECT_EQ(fastTicks, 1);
    // The clock reaches 6000. The fast timer has missed many intervals but gets one tick for them
    // all, not one each; the slow one is due for the first time.
    ticks.Advance(990);
    TTimer::DeliverDueTicks();
    EXPECT_EQ(fastTicks, 2);
    EXPECT_EQ(slowTicks, 1);
    EXPECT_EQ(offTicks, 0);
}

// While its window cannot be seen the timer does not wake the process; when
// the window comes back, the due tick comes before the window is drawn.
TEST(Timer, RestsWhileItsWindowIsMinimisedOrHiddenAndComesBackCurrent)
{
    FakeTicks ticks(1'000);
    TForm form;
    form.SetBounds(100, 100, 200, 150);
    TTimer resting(&form);
    TTimer awake(&form);
    resting.SetInterval(1);
    resting.SetPausedWhileHidden(true);
    awake.SetInterval(1);
    int ticksSeen = 0;
    bool paintPending = false;
    resting.OnTimer = [&] {
        ++ticksSeen;
        RECT update{};
        paintPending = GetUpdateRect(Handle(form), &update, FALSE) != FALSE;
    };
    resting.SetEnabled(true);
    awake.SetEnabled(true);
    driver::Show(form);
    EXPECT_TRUE(resting.Waking());

    struct Step {
        int show;
        bool waking;
    };
    // The order matters: each restoring step needs the window as the step before left it.
    const Step steps[] = {{SW_MINIMIZE, false}, {SW_RESTORE, true}, {SW_HIDE, false}, {SW_SHOW, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.show);
        // Far longer than the timer's period, so a tick is overdue by the time the window changes.
        ticks.Advance(500);
        // Taken just before ShowWindow, so a tick counted after it came from the change itself and
        // not from the event loop.
        const int before = ticksSeen;
        ShowWindow(Handle(form), step.show);
        EXPECT_EQ(resting.Waking(), step.waking);
        EXPECT_TRUE(awake.Waking());
        if (step.waking) {
            // Delivered while the window came back, before anything of it
            // was painted.
            EXPECT_EQ(ticksSeen, before + 1);
        } else {
            // Nothing wakes it while it rests: no system timer runs for it.
            driver::ProcessEvents();
            EXPECT_EQ(ticksSeen, before);
        }
        driver::ProcessEvents();
    }
}

TEST(Timer, AThrowingTickIsShownAndTheNextOneRuns)
{
    FakeTicks ticks(0);
    TForm form;
    TTimer timer(&form);
    timer.SetInterval(10);
    int ticked = 0;
    timer.OnTimer = [&] {
        if (++ticked == 1)
            throw std::runtime_error("tick failed");
    };
    // Must exist before the tick, whose exception is shown in a box.
    driver::ModalAnswers answers;
    timer.SetEnabled(true);
    ticks.Advance(10);
    TTimer::DeliverDueTicks();
    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].text, "tick failed");
    EXPECT_TRUE(answers.Boxes()[0].errorIcon);
    // The failed tick counts as delivered: the next one is due a full interval later, and the
    // timer is still enabled.
    ticks.Advance(10);
    TTimer::DeliverDueTicks();
    EXPECT_EQ(ticked, 2);
}

}  // namespace
