#include "platform/Timer.h"

#include "platform/Exception.h"
#include "platform/win32/Control.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::win32 {
namespace {

class Timer;

std::map<UINT_PTR, Timer*>& Timers()
{
    static std::map<UINT_PTR, Timer*> timers;
    return timers;
}

LRESULT CALLBACK TimerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The timers' messages go to a message-only window: a timer needs no form.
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

// The system's periodic timer. Its WM_TIMER is made when the queue is
// otherwise empty and only once however many periods have passed, so missed
// firings come as one.
class Timer : public NativeTimer {
public:
    explicit Timer(std::function<void()> fired) : id_(NextId()), fired_(std::move(fired)) { Timers()[id_] = this; }

    ~Timer() override
    {
        Disarm();
        Timers().erase(id_);
    }

    void Arm(std::chrono::nanoseconds period) override
    {
        // Whole milliseconds, rounded up: never more often than asked.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(period).count();
        const auto elapse = static_cast<UINT>(std::clamp<long long>(ms, 1, USER_TIMER_MAXIMUM));
        // The same identifier again replaces the timer: it counts from now.
        armed_ = SetTimer(TimerWindow(), id_, elapse, nullptr) != 0;
        if (!armed_)
            throw Exception("cannot start a timer (error " + std::to_string(GetLastError()) + ")");
    }

    void Disarm() override
    {
        if (armed_)
            KillTimer(TimerWindow(), id_);
        armed_ = false;
    }

    void Fire() const { fired_(); }

private:
    static UINT_PTR NextId()
    {
        static UINT_PTR next = 1;
        return next++;
    }

    UINT_PTR id_;
    std::function<void()> fired_;
    bool armed_ = false;
};

LRESULT CALLBACK TimerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        const auto found = Timers().find(wParam);
        if (found != Timers().end())
            found->second->Fire();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace
}  // namespace platform::win32

std::unique_ptr<platform::NativeTimer> platform::MakeNativeTimer(NativeForm*, std::function<void()> fired)
{
    return std::make_unique<win32::Timer>(std::move(fired));
}

std::chrono::nanoseconds platform::FramePeriod(const NativeForm* form)
{
    // The display the form is on, or the main one.
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof monitor;
    const wchar_t* device = nullptr;
    if (HWND window = win32::FormHandle(form))
        if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor))
            device = monitor.szDevice;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    DWORD rate = 0;
    if (EnumDisplaySettingsW(device, ENUM_CURRENT_SETTINGS, &mode))
        rate = mode.dmDisplayFrequency;
    // 0 and 1 stand for the hardware's default rate, which is not known; that
    // and a nonsensical rate count as the common 60 Hz.
    if (rate < 20 || rate > 1000)
        rate = 60;
    return std::chrono::nanoseconds(std::llround(1e9 / rate));
}
