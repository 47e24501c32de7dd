#include "tests/support/TwoDisplays.h"

#include "platform/win32/Display.h"

#include <cwchar>

namespace driver {

struct TwoDisplays::State {
    const platform::win32::DisplayFunctions* before;
};

namespace {

// The functions below are plain ones, as the system's: what they answer is
// kept here.
DWORD rates[2];

// The displays' handles: nothing the system would hand out for its own.
HMONITOR Monitor(TwoDisplays::Display display)
{
    return reinterpret_cast<HMONITOR>(static_cast<INT_PTR>(0x4D00 + display));
}

constexpr const wchar_t* kDevices[] = {L"\\\\.\\DISPLAY1", L"\\\\.\\DISPLAY2"};

HMONITOR WINAPI MonitorFromWindowOf(HWND window, DWORD)
{
    RECT place{};
    const bool right = GetWindowRect(window, &place) && (place.left + place.right) / 2 >= TwoDisplays::kDisplayWidth;
    return Monitor(right ? TwoDisplays::kRight : TwoDisplays::kLeft);
}

BOOL WINAPI GetMonitorInfoOf(HMONITOR monitor, LPMONITORINFO info)
{
    for (const auto display : {TwoDisplays::kLeft, TwoDisplays::kRight}) {
        if (monitor != Monitor(display) || !info)
            continue;
        const LONG left = display * TwoDisplays::kDisplayWidth;
        info->rcMonitor = info->rcWork = RECT{left, 0, left + TwoDisplays::kDisplayWidth, 768};
        info->dwFlags = display == TwoDisplays::kLeft ? MONITORINFOF_PRIMARY : 0;
        if (info->cbSize >= sizeof(MONITORINFOEXW))
            std::wcscpy(reinterpret_cast<MONITORINFOEXW*>(info)->szDevice, kDevices[display]);
        return TRUE;
    }
    return FALSE;
}

BOOL WINAPI EnumDisplaySettingsOf(LPCWSTR device, DWORD mode, DEVMODEW* settings)
{
    if (mode != ENUM_CURRENT_SETTINGS || !settings)
        return FALSE;
    const bool right = device && std::wcscmp(device, kDevices[TwoDisplays::kRight]) == 0;
    settings->dmFields = DM_DISPLAYFREQUENCY;
    settings->dmDisplayFrequency = rates[right ? TwoDisplays::kRight : TwoDisplays::kLeft];
    return TRUE;
}

constexpr platform::win32::DisplayFunctions kTwo{MonitorFromWindowOf, GetMonitorInfoOf, EnumDisplaySettingsOf};

BOOL CALLBACK TellOfNewMode(HWND window, LPARAM)
{
    SendMessageW(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(TwoDisplays::kDisplayWidth, 768));
    return TRUE;
}

}  // namespace

TwoDisplays::TwoDisplays(double left, double right)
    : state_(new State{nullptr})
{
    rates[kLeft] = static_cast<DWORD>(left);
    rates[kRight] = static_cast<DWORD>(right);
    state_->before = platform::win32::SetDisplayFunctions(&kTwo);
}

TwoDisplays::~TwoDisplays()
{
    platform::win32::SetDisplayFunctions(state_->before);
}

const char* TwoDisplays::OutOfReach()
{
    return "";
}

void TwoDisplays::SetRate(Display display, double rate)
{
    rates[display] = static_cast<DWORD>(rate);
    // Sent to every top-level window, as the system does.
    EnumThreadWindows(GetCurrentThreadId(), TellOfNewMode, 0);
}

}  // namespace driver
