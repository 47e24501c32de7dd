#pragma once

// A model of the timing of a stock Windows, behind the Win32 backend's
// timing seam (platform/win32/SystemTiming.h) for as long as it lives. Wine
// makes every timer and count precise to the millisecond; a stock Windows
// does not, and this shows what the program does there.
//
// The model, as Windows documents its behaviour:
// - The clock interrupt comes every 15.625 ms, from time 0 on; every 1 ms
//   while a resolution raised with timeBeginPeriod(1) is outstanding.
// - A wait's time-out expires at the first interrupt at or after it is due.
//   So do a window timer and a Sleep (this backend uses neither any more;
//   on this model they are a wait with that time-out).
// - The plain tick count (GetTickCount64) moves only at the 15.625 ms
//   interrupt, whatever resolution was asked for.
// - The precise interrupt time and the performance counter are exact, and a
//   high-resolution waitable timer expires exactly when it is due.
// - Windows 10 version 1803 and later has both of those; Windows 7 lacks the
//   precise interrupt time (Windows 10 and later) and the high-resolution
//   timer (1803 and later). The model's Windows 7 is the hardest case: its
//   performance counter stops while the machine sleeps.
//
// Time is virtual and moves only when the test moves it: nothing depends on
// how fast the machine runs. The backend's timer threads are real threads;
// the model wakes each at its virtual instant and waits until it waits
// again, and then handles the window thread's messages as its loop would.
// Make and destroy it on the window thread, with no timer of the backend
// armed (a test disarms them before it ends).

#include "platform/win32/SystemTiming.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>

namespace testing_support {

class StockWindows : public platform::win32::SystemTiming {
public:
    enum class Version { Windows7, Windows10 };

    // 100 ns units, the system's.
    static constexpr std::uint64_t kInterrupt = 156'250;
    static constexpr std::uint64_t kRaisedInterrupt = 10'000;

    // start: the interrupt time at which the model begins.
    explicit StockWindows(Version version, std::uint64_t start = kInterrupt * 1'000'000 + 3'000);
    ~StockWindows() override;
    StockWindows(const StockWindows&) = delete;
    StockWindows& operator=(const StockWindows&) = delete;

    // Moves time on; every wait that ends in between ends at its instant,
    // after which the window thread's messages are handled and then
    // `afterEach` runs.
    void Advance(std::chrono::nanoseconds duration, const std::function<void()>& afterEach = {});
    // The machine sleeps for this long: no thread runs, and the performance
    // counter of the model's Windows 7 stands still.
    void Sleep(std::chrono::nanoseconds duration);
    // Until every thread of the backend waits or has ended.
    void Settle();

    // The true time now, in 100 ns.
    std::uint64_t Now() const;
    // Raised resolutions not given back.
    int Raised() const;

    std::optional<std::uint64_t> InterruptTimePrecise() override;
    std::uint64_t PerformanceCounter() override;
    std::uint64_t TickCount64() override;
    HANDLE CreateHighResolutionTimer() override;
    void SetTimer(HANDLE timer, std::uint64_t relative) override;
    void CloseTimer(HANDLE timer) override;
    Woken Wait(HANDLE stop, HANDLE timer, DWORD timeoutMs) override;
    bool RaiseResolution() override;
    void LowerResolution() override;
    std::thread StartThread(std::function<void()> work) override;

private:
    struct Waiter {
        std::uint64_t wakeAt;
        HANDLE wake;
        bool woken = false;
    };

    void SettleLocked(std::unique_lock<std::mutex>& lock);

    const Version version_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t now_;
    std::uint64_t counterStopped_ = 0;  // sleep the performance counter missed
    int raised_ = 0;
    int running_ = 0;  // threads neither waiting nor ended
    std::list<Waiter*> waiters_;
    std::map<HANDLE, std::uint64_t> timers_;  // the instant each is due
    std::uintptr_t nextTimer_ = 1;
    platform::win32::SystemTiming* previous_;
};

}  // namespace testing_support
