#pragma once

// The display's scale as the system tells it: for each display on Windows 10
// (1607 and later), one for the whole system on Windows 7 and 8.

#include "platform/win32/Native.h"

namespace platform::win32 {

// The window's own where the system keeps one for each display; else the
// one scale the system has (Windows 7 and 8, where the manifest asks for it).
UINT SystemDpi(HWND window);

// Makes the scale functions of Windows 10 missing, or found again, as the
// window system starts on Windows 7 and 8 without them: the tests run what
// those systems get on wine, which has them.
void HideWindows10ScaleFunctions(bool hidden);

// How far the frame (caption and borders) reaches out from the client area
// on each side, for a window of its styles at that scale.
RECT Frame(HWND window, UINT dpi);

}  // namespace platform::win32
