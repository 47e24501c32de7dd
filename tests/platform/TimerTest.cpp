// The timer as the window's display sees it, through the window driver: when
// a tick is due, how often ticks come, resting while the window is out of
// sight, and never a tick inside a running handler.
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Dispatch.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/TickCount.h"
#include "platform/Timer.h"
#include "tests/support/Driver.h"
#include "tests/support/FakeTicks.h"
#include "tests/support/TickingForm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace std::chrono_literals;
using testing_support::FakeTicks;

class TimerOnAForm : public testing_support::TickingForm {
protected:
    void SetUp() override
    {
        button->SetBounds(8, 40, 60, 20);
        Open();
    }

    TButton* button = new TButton(&form);
};

class DrivenTimer : public TimerOnAForm {
protected:
    FakeTicks ticks{1'000};
};

// Due means: the interval has passed on the tick count the handlers read, not
// on some other clock; a wrap of the tick count in between changes nothing.
TEST_F(DrivenTimer, ATickIsDueOnceItsIntervalHasPassedOnTheTickCount)
{
    timer->SetInterval(50);
    timer->SetPausedWhileHidden(true);
    driver::Hide(form);  // no ticks of its own: only the due ones below
    timer->SetEnabled(true);
    ASSERT_FALSE(timer->Waking());

    const struct {
        std::uint32_t set;
        int ticked;
    } steps[] = {{1'049, 0}, {1'050, 1}, {1'050, 1}, {0xFFFF'FFF0u, 2}, {0x20, 2}, {0x22, 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.set);
        ticks.Set(step.set);
        TTimer::DeliverDueTicks();
        EXPECT_EQ(ticked, step.ticked);
    }
    EXPECT_EQ(label->Caption(), "34");
}

struct OutOfSight {
    const char* name;
    void (*leave)(TForm&);
};

class TimerOutOfSight : public DrivenTimer, public ::testing::WithParamInterface<OutOfSight> {};

// Out of sight the timer does not wake the program; the first paint when the
// window comes back shows the time of now.
TEST_P(TimerOutOfSight, RestsAndPaintsTheTimeOfNowWhenSeenAgain)
{
    if (GetParam().leave == driver::Minimize)
        if (const std::string reason = driver::OutOfReach(driver::Reach::RestoreMinimized); !reason.empty())
            GTEST_SKIP() << reason;
    timer->SetPausedWhileHidden(true);
    timer->SetEnabled(true);
    ticks.Advance(5);
    ASSERT_TRUE(driver::WaitFor([&] { return driver::ShownText(*label) == "1005"; }));
    EXPECT_TRUE(timer->Waking());

    GetParam().leave(form);
    EXPECT_FALSE(timer->Waking());
    EXPECT_TRUE(timer->Enabled());
    ticks.Advance(60'000);
    driver::ProcessEvents();
    EXPECT_EQ(label->Caption(), "1005");

    EXPECT_EQ(driver::TextAtNextPaint(*label, [&] { driver::Restore(form); }), "61005");
    EXPECT_TRUE(timer->Waking());

    // Switched off while out of sight, it does not wake when seen again.
    GetParam().leave(form);
    timer->SetEnabled(false);
    driver::Restore(form);
    driver::ProcessEvents();
    EXPECT_FALSE(timer->Waking());
}

INSTANTIATE_TEST_SUITE_P(Window, TimerOutOfSight,
                         ::testing::Values(OutOfSight{"Hidden", driver::Hide},
                                           OutOfSight{"Minimised", driver::Minimize}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window drawn again while in view (here at a new size) is drawn with the
// time of now too, not with the one of the last tick. (Wine paints a label
// as its text is set, with no paint message to watch: the text it holds
// once the window is drawn is read instead.)
TEST_F(DrivenTimer, AWindowDrawnAgainInViewShowsTheTimeOfNow)
{
    timer->SetInterval(60'000);  // the system's timer wakes it no sooner than that
    timer->SetEnabled(true);
    ticks.Advance(60'000);
    driver::Resize(form, 320, 200);
    EXPECT_EQ(driver::ShownText(*label), "61000");
}

TEST_F(DrivenTimer, ATimerNotToldToRestTicksOutOfSight)
{
    timer->SetEnabled(true);
    driver::Hide(form);
    ticks.Advance(7);
    EXPECT_TRUE(driver::WaitFor([&] { return label->Caption() == "1007"; }));
    EXPECT_TRUE(timer->Waking());
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->Waking());
}

// A screen reader reads the label between handlers: it gets the text of now.
TEST_F(DrivenTimer, AScreenReaderGetsTheTimeOfNowWhileTheTimerRests)
{
    timer->SetPausedWhileHidden(true);
    driver::Hide(form);
    timer->SetEnabled(true);
    ticks.Advance(20);
    EXPECT_EQ(driver::AccessibleName(*label), "1020");
}

// Inside a running handler no tick runs: not for a screen reader that reads
// what the handler changes, nor for input or timer events the handler lets
// run. The tick comes once the handler is done.
TEST_F(DrivenTimer, NoTickRunsInsideARunningHandler)
{
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    timer->SetEnabled(true);
    ticks.Advance(30);
    int tickedInside = -1;
    std::string readInside;
    platform::dispatch::Run([&] {
        readInside = driver::AccessibleName(*label);
        driver::Click(*button);
        driver::WaitFor([] { return false; }, 50ms);
        tickedInside = ticked;
    });
    EXPECT_EQ(tickedInside, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(readInside, "");
    EXPECT_TRUE(driver::WaitFor([&] { return ticked == 1; }));
    EXPECT_EQ(label->Caption(), "1030");
}

// A tick that throws is shown; the timer does not tick again while its box
// is open, and goes on once it is closed.
TEST_F(DrivenTimer, AThrowingTickOpensOneBoxAndTheNextTickRuns)
{
    timer->SetInterval(10);
    timer->OnTimer = [&] {
        if (++ticked == 1)
            throw std::runtime_error("tick failed");
    };
    driver::ModalAnswers answers;
    int ticksWhileOpen = -1;
    answers.whileOpen = [&] {
        ticks.Advance(10);
        driver::WaitFor([] { return false; }, 100ms);
        TTimer::DeliverDueTicks();
        ticksWhileOpen = ticked;
    };
    timer->SetEnabled(true);
    ticks.Advance(10);
    ASSERT_TRUE(driver::WaitFor([&] { return answers.Boxes().size() == 1u; }));
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{"tick failed"});
    EXPECT_TRUE(answers.Boxes()[0].errorIcon);
    EXPECT_EQ(ticksWhileOpen, 1);
    ticks.Advance(10);
    EXPECT_TRUE(driver::WaitFor([&] { return ticked == 2; }));
    EXPECT_EQ(answers.Boxes().size(), 1u);
}

// How often the system's timer wakes the program, on the real clock: at the
// interval asked, but never more often than the screen shows frames.
TEST_F(TimerOnAForm, TicksAtItsIntervalAndNoFasterThanTheScreen)
{
    const auto frame = platform::FramePeriod(&form.Native());
    const struct {
        int interval;
        std::chrono::nanoseconds period;
    } cases[] = {{250, 250ms}, {1, frame}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        timer->SetInterval(c.interval);
        ticked = 0;
        timer->SetEnabled(true);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(driver::WaitFor([&] { return ticked >= 4; }, 10s));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        timer->SetEnabled(false);
        // Four ticks take about four periods: at most one period early (the
        // first may come at once), and well before many periods have passed.
        EXPECT_GE(elapsed, 3 * c.period);
        EXPECT_LT(elapsed, 3s);
    }
}

// A blocked event loop is followed by one or two ticks, not by a burst of
// the ticks it missed.
TEST_F(TimerOnAForm, ABlockedLoopIsFollowedByNoBurst)
{
    timer->SetEnabled(true);
    ASSERT_TRUE(driver::WaitFor([&] { return ticked >= 2; }));
    driver::BlockEventLoop(1s);
    const int before = ticked;
    // The first tick comes with the next frame: at once on a screen's clock,
    // when the compositor next draws on a compositor's. Then no burst.
    EXPECT_TRUE(driver::WaitFor([&] { return ticked > before; }, 1s));
    const auto frame = platform::FramePeriod(&form.Native());
    driver::WaitFor([] { return false; }, std::chrono::duration_cast<std::chrono::milliseconds>(frame / 2));
    EXPECT_LE(ticked - before, 2);
    timer->SetEnabled(false);
}

}  // namespace
