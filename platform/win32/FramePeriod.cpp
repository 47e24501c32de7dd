// The screen's side of the timers: how often it shows a frame.
#include "platform/Backend.h"

#include "platform/FrameRate.h"
#include "platform/win32/Form.h"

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
    return FramePeriodAtRate(rate);
}
