// The clock on the timing of a stock Windows (tests/support/win32/
// StockWindows.h), which wine does not have: a clock interrupt 15.625 ms
// apart, a plain tick count that moves with it, precise timers and counters
// only where asked for. On Windows 10 (1803 and later) and on Windows 7,
// which lacks the precise interrupt time and the high-resolution timer, and
// between them Windows 10 before version 1803, which lacks the timer alone;
// and Windows 10 again with a kernel32 that does not export the precise
// interrupt time, which kernelbase holds.
#include "app/Unit1.h"
#include "platform/TickCount.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Driver.h"
#include "tests/support/win32/StockWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using namespace std::chrono_literals;
using testing_support::StockWindows;

struct Windows {
    const char* name;
    StockWindows::Version version;
    StockWindows::Exports exports = StockWindows::Exports::Kernel32AndKernelBase;
};

class ClockOnStockWindows : public testing_support::MainWindow, public ::testing::WithParamInterface<Windows> {
protected:
    void SetUp() override
    {
        // The system's tick count, which the model drives, in place of the
        // driven one.
        platform::SetTickSource({});
        MainWindow::SetUp();
    }

    // No timer thread may outlive the model.
    void TearDown() override { form.reset(); }

    // The time the display or a record shows, in milliseconds.
    static long long Milliseconds(const std::string& time)
    {
        return ((std::stoll(time.substr(0, 2)) * 60 + std::stoll(time.substr(3, 2))) * 60
                + std::stoll(time.substr(6, 2)))
                   * 1000
               + std::stoll(time.substr(9, 3));
    }

    // Starts the clock, and returns the true time of the click, in 100 ns.
    std::uint64_t Start()
    {
        driver::Click(StartButton());
        windows.Settle();
        return windows.Now();
    }

    StockWindows windows{GetParam().version, GetParam().exports};
};

// A stock Windows's window timer fires only on the clock interrupt: a 17 ms
// one every 31.25 ms, 32 frames a second. The clock shows every frame of a
// 60 Hz screen, each frame a new time.
TEST_P(ClockOnStockWindows, ShowsEveryFrameOfA60HzScreen)
{
    ASSERT_EQ(platform::FramePeriod(&form->Native()), 16'666'667ns) << "the screen under test runs at 60 Hz";
    Start();
    windows.Advance(100ms);
    std::string shown = Time();
    int updates = 0;
    long long largestStep = 0;
    windows.Advance(1s, [&] {
        const std::string now = Time();
        if (now == shown)
            return;
        largestStep = std::max(largestStep, Milliseconds(now) - Milliseconds(shown));
        ++updates;
        shown = now;
    });
    EXPECT_GE(updates, 58);
    // The millisecond digits move by a frame, not by two interrupts.
    EXPECT_LE(largestStep, 17);
    EXPECT_LE(updates, 61);
}

// A plain tick count moves in 15.625 ms steps: a record would hold a time
// up to 16 ms before its click. It holds the time of the click to the
// millisecond, wherever the click falls between interrupts and frames.
TEST_P(ClockOnStockWindows, ARecordHoldsTheTimeOfTheClickToTheMillisecond)
{
    const std::uint64_t started = Start();
    driver::Type(NameField(), "lap");
    std::uint64_t total = 0;
    for (const auto later : {1'234'567'800ns, 14'100'000ns, 2'000'000ns, 2'501'300'000ns}) {
        SCOPED_TRACE(later.count());
        windows.Advance(later);
        total = windows.Now() - started;
        driver::Click(AddButton());
        const int count = RecordList().Items().Count();
        ASSERT_GE(count, 1);
        const long long held = Milliseconds(RecordList().Items().Strings(count - 1));
        EXPECT_LE(std::llabs(held * 10'000 - static_cast<long long>(total)), 10'000) << held;
        driver::Type(NameField(), "lap" + std::to_string(count));
    }
}

// A clock left running over a closed lid shows the time that passed, on a
// Windows 7 too, whose performance counter stops in sleep.
TEST_P(ClockOnStockWindows, GoesOnCountingWhileTheMachineSleeps)
{
    const std::uint64_t started = Start();
    windows.Advance(40ms);
    windows.Sleep(2h);
    windows.Advance(40ms);
    const long long shown = Milliseconds(Time());
    const auto passed = static_cast<long long>((windows.Now() - started) / 10'000u);
    // As much as a frame behind, and an interrupt for Windows 7's count
    // taken up again from the tick count.
    EXPECT_LE(std::llabs(shown - passed), 17 + 16) << Time();
}

// The performance counter of some machines leaps seconds ahead. Windows 7's
// count, which follows it, takes up from the tick count again, which lags
// the time by up to an interrupt: the count must not go back with it (the
// clock's 32-bit arithmetic would take a step back for a leap to its cap),
// and no record may hold the counter's leap.
TEST_P(ClockOnStockWindows, ACounterThatLeapsAheadSetsTheClockNeitherBackNorOn)
{
    const std::uint64_t started = Start();
    // Between two interrupts, as far from the last as the click was close.
    windows.Advance(100ms);
    driver::Type(NameField(), "before");
    driver::Click(AddButton());
    windows.LeapCounter(3s);
    driver::Type(NameField(), "after");
    driver::Click(AddButton());
    ASSERT_EQ(RecordList().Items().Count(), 2);
    const long long before = Milliseconds(RecordList().Items().Strings(0));
    const long long after = Milliseconds(RecordList().Items().Strings(1));
    EXPECT_GE(after, before);
    EXPECT_LE(after - before, 16) << RecordList().Items().Strings(1);
    windows.Advance(40ms);
    const auto passed = static_cast<long long>((windows.Now() - started) / 10'000u);
    EXPECT_LE(std::llabs(Milliseconds(Time()) - passed), 17 + 16) << Time();
}

// Where the precise interrupt time is found, kernel32 or kernelbase, the
// clock reads it and not the performance counter: a counter that leaps
// ahead moves no record off the time of its click, wherever the click falls
// between interrupts (the counter's count takes up from the tick count
// again, up to an interrupt behind).
TEST_P(ClockOnStockWindows, WithThePreciseInterruptTimeACounterLeapMovesNoRecord)
{
    if (GetParam().version == StockWindows::Version::Windows7)
        GTEST_SKIP() << "Windows 7 has no precise interrupt time";
    const std::uint64_t started = Start();
    for (const auto later : {1'234'567'800ns, 14'100'000ns, 9'000'000ns}) {
        SCOPED_TRACE(later.count());
        windows.Advance(later);
        windows.LeapCounter(3s);
        const int before = RecordList().Items().Count();
        driver::Type(NameField(), "lap" + std::to_string(before));
        driver::Click(AddButton());
        const int count = RecordList().Items().Count();
        ASSERT_EQ(count, before + 1);
        const long long held = Milliseconds(RecordList().Items().Strings(count - 1));
        EXPECT_LE(std::llabs(held * 10'000 - static_cast<long long>(windows.Now() - started)), 10'000) << held;
    }
}

// Where the system's clock interrupt must be raised for the frames (no
// high-resolution timer), it is raised only while the clock runs in sight,
// and given back as soon as it stops, hides or is minimised.
TEST_P(ClockOnStockWindows, RaisesTheResolutionOnlyWhileRunningInSight)
{
    const int whileRunning = GetParam().version == StockWindows::Version::Windows10 ? 0 : 1;
    EXPECT_EQ(windows.Raised(), 0) << "the clock has not started";
    const struct {
        const char* name;
        void (*rest)(TForm1&);
        void (*resume)(TForm1&);
    } rests[] = {
        {"stop", [](TForm1& f) { driver::Click(controls::StartButton(f)); },
         [](TForm1& f) { driver::Click(controls::StartButton(f)); }},
        {"hide", [](TForm1& f) { driver::Hide(f); }, [](TForm1& f) { driver::Restore(f); }},
        {"minimise", [](TForm1& f) { driver::Minimize(f); }, [](TForm1& f) { driver::Restore(f); }},
    };
    Start();
    for (const auto& rest : rests) {
        SCOPED_TRACE(rest.name);
        windows.Advance(50ms);
        EXPECT_EQ(windows.Raised(), whileRunning);
        rest.rest(*form);
        windows.Settle();
        EXPECT_EQ(windows.Raised(), 0);
        windows.Advance(50ms);
        EXPECT_EQ(windows.Raised(), 0);
        rest.resume(*form);
        windows.Settle();
    }
    EXPECT_EQ(windows.Raised(), whileRunning);
}

INSTANTIATE_TEST_SUITE_P(Stock, ClockOnStockWindows,
                         ::testing::Values(Windows{"Windows10", StockWindows::Version::Windows10},
                                           Windows{"Windows10Before1803", StockWindows::Version::Windows10Before1803},
                                           Windows{"Windows7", StockWindows::Version::Windows7},
                                           Windows{"Windows10KernelBaseOnly", StockWindows::Version::Windows10,
                                                   StockWindows::Exports::KernelBaseOnly}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
