#pragma once

// The display a window is on and the rate it draws at, read through a table
// of the system's functions: the system's own, or one a test puts in for
// displays it makes up (wine gives a single one, at a rate that never
// changes).

#include "platform/win32/WindowsHeader.h"

#include <chrono>

namespace platform::win32 {

struct DisplayFunctions {
    HMONITOR(WINAPI* monitorFromWindow)(HWND, DWORD);
    BOOL(WINAPI* getMonitorInfo)(HMONITOR, LPMONITORINFO);
    BOOL(WINAPI* enumDisplaySettings)(LPCWSTR, DWORD, DEVMODEW*);
};

// The display the window is on, or the main one.
HMONITOR DisplayOf(HWND window);
// How often the window's display (the main one for none) draws a frame.
std::chrono::nanoseconds FramePeriodOf(HWND window);

// Null restores the system's. Returns the functions in force before (null for
// the system's). The table must outlive its use.
const DisplayFunctions* SetDisplayFunctions(const DisplayFunctions* functions);

}  // namespace platform::win32
