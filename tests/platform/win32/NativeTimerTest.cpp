// The backend's native timer itself, under the toolkit's timer, on the model
// of each stock Windows (tests/support/win32/StockWindows.h): what it costs
// the user's machine (the pacing thread's wakes, the system's resolution,
// handles) and what it promises the toolkit. The toolkit's timer checks the
// time of every firing itself, so a test that counts its ticks sees neither
// a burst of firings nor a late one: these count the firings.
#include "platform/Backend.h"
#include "platform/win32/Native.h"
#include "tests/support/win32/StockWindows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>

namespace {

using namespace std::chrono_literals;
using testing_support::StockWindows;

constexpr std::chrono::nanoseconds kFrame = 16'666'667ns;

struct Windows {
    const char* name;
    StockWindows::Version version;
    // Raises the system's resolution while armed: it has no high-resolution
    // timer.
    bool raises;
};

class NativeTimerOnStockWindows : public ::testing::TestWithParam<Windows> {
protected:
    struct Firings : platform::TimerEvents {
        void Fired() override { ++count; }
        int count = 0;
    };

    void TearDown() override
    {
        // No timer thread may outlive the model.
        timer.reset();
        platform::win32::ProcessMessages();
    }

    StockWindows windows{GetParam().version};
    Firings firings;
    std::unique_ptr<platform::NativeTimer> timer = platform::MakeNativeTimer(nullptr, firings);
};

// One firing a frame, and the pacing thread wakes about once for each: a
// thread that wakes far more (a due time the timer takes as past, a time-out
// rounded to nothing) burns a core for as long as the clock runs.
TEST_P(NativeTimerOnStockWindows, FiresEveryFrameAndWakesOncePerFiring)
{
    timer->Arm(kFrame);
    windows.Advance(100ms);
    const int firedBefore = firings.count;
    const std::uint64_t wokenBefore = windows.Wakes();
    windows.Advance(1s);
    const int fired = firings.count - firedBefore;
    const auto woken = windows.Wakes() - wokenBefore;
    std::cout << GetParam().name << ": " << fired << " firings, " << woken << " wakes in a second\n";
    EXPECT_GE(fired, 59);
    EXPECT_LE(fired, 61);
    EXPECT_LE(woken, static_cast<std::uint64_t>(fired) + 1);
    timer->Disarm();
}

// A hundred starts and stops leave what was there before: every handle
// closed, every raise of the system's resolution given back.
TEST_P(NativeTimerOnStockWindows, GivesBackWhatItTakesAtEveryStop)
{
    const std::size_t open = windows.OpenHandles();
    std::size_t armed = 0;
    for (int i = 0; i < 100; ++i) {
        timer->Arm(kFrame);
        windows.Advance(20ms);
        armed = windows.OpenHandles();
        ASSERT_EQ(windows.Raised(), GetParam().raises ? 1 : 0) << "start " << i;
        timer->Disarm();
    }
    std::cout << GetParam().name << ": " << windows.Raises() << " raises, " << windows.Raised()
              << " not given back; handles " << open << " before, " << armed << " while armed, "
              << windows.OpenHandles() << " after\n";
    EXPECT_EQ(windows.Raised(), 0);
    EXPECT_EQ(windows.Raises(), GetParam().raises ? 100 : 0);
    EXPECT_EQ(windows.OpenHandles(), open);
}

// A loop held up for half a second is followed by one firing, not the
// thirty it missed; and a firing under way when the timer is disarmed comes
// to nothing.
TEST_P(NativeTimerOnStockWindows, NoBurstAfterABlockedLoopAndNoFiringOnceDisarmed)
{
    timer->Arm(kFrame);
    windows.Advance(50ms);
    int before = firings.count;
    windows.AdvanceBlocked(500ms);
    platform::win32::ProcessMessages();
    EXPECT_EQ(firings.count - before, 1) << "after a blocked loop";

    windows.Advance(50ms);
    windows.AdvanceBlocked(kFrame * 2);
    before = firings.count;
    timer->Disarm();
    platform::win32::ProcessMessages();
    EXPECT_EQ(firings.count, before) << "after the timer was disarmed";
}

INSTANTIATE_TEST_SUITE_P(
    Stock, NativeTimerOnStockWindows,
    ::testing::Values(Windows{"Windows10", StockWindows::Version::Windows10, false},
                      Windows{"Windows10Before1803", StockWindows::Version::Windows10Before1803, true},
                      Windows{"Windows7", StockWindows::Version::Windows7, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
