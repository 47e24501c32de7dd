#pragma once

// A window's icons, from the executable's resources: the big one (Alt+Tab)
// and the small one (the caption and the task bar), each at the system's size.

#include "platform/win32/Native.h"

#include <string>

namespace platform::win32 {

struct IconPair {
    HICON big = nullptr;
    HICON small = nullptr;
};

// Each missing where the executable has no icon of that name.
IconPair LoadIcons(const std::string& name);
// Destroys both and leaves none.
void Release(IconPair& icons);

// The application's icons, which every form shows unless it has its own.
IconPair& ApplicationIcons();

// Gives the window each icon of the pair, but not where it has its own.
void SetIcons(HWND window, const IconPair& icons, const IconPair& own = {});

}  // namespace platform::win32
