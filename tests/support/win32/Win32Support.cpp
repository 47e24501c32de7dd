/*
 * Helpers that let a test pump window messages until something becomes true, and read a window's
 * text and position.
 */
#include "tests/support/win32/Win32Support.h"

#include <algorithm>

namespace win32_support {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        platform::win32::ProcessMessages();
        // Looked at before the time left, so even a zero timeout handles messages and tests the
        // condition once.
        if (condition())
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                                - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Wakes as soon as a message comes; the bound only lets a condition
        // that no message announces be looked at again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 20)),
                                  QS_ALLINPUT);
    }
}

std::string Text(HWND window)
{
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    // Cuts the terminator's extra place and any length not really copied; a failed read gives an
    // empty string.
    text.resize(static_cast<size_t>(std::max(GetWindowTextA(window, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

RECT ClientPlace(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    // Maps the rectangle as two corner points from the screen; without a parent, it stays in
    // screen coordinates.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace win32_support
