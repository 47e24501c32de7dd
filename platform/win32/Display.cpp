/*
 * Works out how long one frame lasts on a window's display: window to monitor, monitor to device
 * name, device to current mode, mode to rate. The calls go through whichever function table is in
 * force, looked up anew for each query.
 */
#include "platform/win32/Display.h"

#include "platform/Backend.h"
#include "platform/FrameRate.h"
#include "platform/win32/Control.h"

#include <utility>

namespace platform::win32 {
namespace {

const DisplayFunctions& SystemDisplays()
{
    static const DisplayFunctions system{MonitorFromWindow, GetMonitorInfoW, EnumDisplaySettingsW};
    return system;
}

const DisplayFunctions*& Override()
{
    static const DisplayFunctions* functions = nullptr;
    return functions;
}

const DisplayFunctions& Displays()
{
    return Override() ? *Override() : SystemDisplays();
}

}  // namespace

HMONITOR DisplayOf(HWND window)
{
    return Displays().monitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
}

std::chrono::nanoseconds FramePeriodOf(HWND window)
{
    const DisplayFunctions& displays = Displays();
    MONITORINFOEXW monitor{};
    // The extended size is what makes GetMonitorInfoW fill in szDevice as well.
    monitor.cbSize = sizeof monitor;
    // Stays null without a window or when the monitor query fails, which asks for the current
    // display device.
    const wchar_t* device = nullptr;
    if (window && displays.getMonitorInfo(DisplayOf(window), &monitor))
        device = monitor.szDevice;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    // Stays 0 if no mode can be read; a driver may also report 0 or 1, meaning its default rate,
    // not hertz.
    DWORD rate = 0;
    if (displays.enumDisplaySettings(device, ENUM_CURRENT_SETTINGS, &mode))
        rate = mode.dmDisplayFrequency;
    return FramePeriodAtRate(rate);
}

const DisplayFunctions* SetDisplayFunctions(const DisplayFunctions* functions)
{
    // Only the pointer is swapped, so passing the result back in restores the earlier table.
    return std::exchange(Override(), functions);
}

}  // namespace platform::win32

std::chrono::nanoseconds platform::FramePeriod(const NativeForm* form)
{
    return win32::FramePeriodOf(win32::FormHandle(form));
}
