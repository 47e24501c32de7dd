#include "platform/Backend.h"

#include "platform/Exception.h"
#include "platform/win32/Control.h"
#include "platform/win32/SystemTiming.h"

#include <algorithm>
#include <atomic>
#include <map>

namespace platform::win32 {
namespace {

class Timer;

std::map<UINT_PTR, Timer*>& Timers()
{
    static std::map<UINT_PTR, Timer*> timers;
    return timers;
}

// Posted by a timer's pacing thread to the timers' window; wParam: the timer.
constexpr UINT kFired = WM_APP + 1;

LRESULT CALLBACK TimerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The timers' messages go to a message-only window: a timer needs no form.
// A posted message reaches it from any message loop, the system's own under
// a message box or a file dialog included.
HWND TimerWindow()
{
    static const HWND window = [] {
        WNDCLASSEXW timers{};
        timers.cbSize = sizeof timers;
        timers.lpfnWndProc = TimerWindowProcedure;
        timers.hInstance = GetModuleHandleW(nullptr);
        timers.lpszClassName = L"KetraluneTimers";
        RegisterClassExW(&timers);
        return CreateWindowExW(0, timers.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, timers.hInstance,
                               nullptr);
    }();
    if (!window)
        throw Exception("cannot create the timers' window (error " + std::to_string(GetLastError()) + ")");
    return window;
}

// Waits out each period on a thread of its own and posts a message for it.
// A window timer (SetTimer) would not do on a stock Windows: it expires only
// at the system's clock interrupt, 15.625 ms apart, so a 17 ms timer fires
// every 31.25 ms, half a 60 Hz screen's frames. So, per Windows version:
//
// - Windows 10 version 1803 and later: a high-resolution waitable timer,
//   which expires when due, between interrupts, and raises nothing for the
//   rest of the system.
// - Before: a plain time-out, with the clock interrupt made 1 ms apart
//   (timeBeginPeriod) for as long as this thread runs, and given back when it
//   ends. It runs only while the timer is armed, and the toolkit's timer
//   disarms when it is switched off and, for a clock's display, when its
//   window is hidden or minimised: nothing stays raised while the clock
//   rests, whose cost in battery would be the whole system's.
//
// Deadlines are kept on the performance counter in 100 ns, so that a 60 Hz
// period is 60 firings a second. Missed periods (a sleep, a busy machine)
// come as one, and a firing is posted only once the one before has been
// handled: a blocked loop is followed by no burst.
class Pacer {
public:
    Pacer(std::chrono::nanoseconds period, UINT_PTR id, std::atomic<bool>& pending)
        : timing_(Timing()),
          period_(std::max<std::uint64_t>(1, static_cast<std::uint64_t>(period.count()) / 100u)),
          id_(id),
          window_(TimerWindow()),
          pending_(pending),
          stop_(timing_.CreateStop())
    {
        if (stop_)
            thread_ = timing_.StartThread(Pace, this);
        if (!thread_) {
            const DWORD error = GetLastError();
            if (stop_)
                timing_.Close(stop_);
            throw Exception("cannot start a timer (error " + std::to_string(error) + ")");
        }
    }

    ~Pacer()
    {
        SetEvent(stop_);
        WaitForSingleObject(thread_, INFINITE);
        timing_.Close(thread_);
        timing_.Close(stop_);
    }

    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;

private:
    static DWORD WINAPI Pace(void* pacer)
    {
        static_cast<Pacer*>(pacer)->Run();
        return 0;
    }

    void Run()
    {
        const HANDLE timer = timing_.CreateHighResolutionTimer();
        const bool raised = !timer && timing_.RaiseResolution();
        std::uint64_t next = timing_.PerformanceCounter() + period_;
        for (;;) {
            const std::uint64_t now = timing_.PerformanceCounter();
            if (now >= next) {
                next += period_;
                if (next <= now)
                    next = now + period_;
                if (!pending_.exchange(true))
                    PostMessageW(window_, kFired, id_, 0);
                continue;
            }
            const std::uint64_t wait = next - now;
            SystemTiming::Woken woken;
            if (timer) {
                timing_.SetTimer(timer, wait);
                woken = timing_.Wait(stop_, timer, INFINITE);
            } else {
                // Whole milliseconds, rounded up: never before the deadline.
                woken = timing_.Wait(stop_, nullptr, static_cast<DWORD>((wait + 9'999u) / 10'000u));
            }
            if (woken == SystemTiming::Woken::Stopped)
                break;
        }
        if (raised)
            timing_.LowerResolution();
        if (timer)
            timing_.Close(timer);
    }

    SystemTiming& timing_;
    const std::uint64_t period_;
    const UINT_PTR id_;
    const HWND window_;
    std::atomic<bool>& pending_;
    const HANDLE stop_;
    HANDLE thread_ = nullptr;
};

class Timer : public NativeTimer {
public:
    explicit Timer(TimerEvents& events) : id_(NextId()), events_(events) { Timers()[id_] = this; }

    ~Timer() override
    {
        Disarm();
        Timers().erase(id_);
    }

    void Arm(std::chrono::nanoseconds period) override
    {
        // Armed again: from now, at the new period.
        pacer_.reset();
        pacer_ = std::make_unique<Pacer>(period, id_, pending_);
    }

    void Disarm() override { pacer_.reset(); }

    void Fire()
    {
        pending_ = false;
        // A message posted before the timer was disarmed comes to nothing.
        if (pacer_)
            events_.Fired();
    }

private:
    static UINT_PTR NextId()
    {
        static UINT_PTR next = 1;
        return next++;
    }

    UINT_PTR id_;
    TimerEvents& events_;
    std::atomic<bool> pending_{false};
    std::unique_ptr<Pacer> pacer_;
};

LRESULT CALLBACK TimerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kFired) {
        const auto found = Timers().find(wParam);
        if (found != Timers().end())
            found->second->Fire();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace
}  // namespace platform::win32

std::unique_ptr<platform::NativeTimer> platform::MakeNativeTimer(NativeForm*, TimerEvents& events)
{
    return std::make_unique<win32::Timer>(events);
}
