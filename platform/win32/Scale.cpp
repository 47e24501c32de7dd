#include "platform/win32/Scale.h"

#include "platform/win32/Library.h"

namespace platform::win32 {
namespace {

// Functions of Windows 10 (1607 and later), used where the system has them.
struct ScaleFunctions {
    // Must stay the first member: the initialisers below read it, in order of declaration.
    HMODULE user = GetModuleHandleW(L"user32.dll");
    UINT(WINAPI* dpiForWindow)(HWND) = FindFunction<UINT(WINAPI*)(HWND)>(user, "GetDpiForWindow");
    BOOL(WINAPI* adjustForDpi)
    (RECT*, DWORD, BOOL, DWORD, UINT)
        = FindFunction<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>(user, "AdjustWindowRectExForDpi");
};

const ScaleFunctions& Found()
{
    static const ScaleFunctions functions;
    return functions;
}

bool g_hidden = false;

const ScaleFunctions& Functions()
{
    static const ScaleFunctions none{nullptr, nullptr, nullptr};
    return g_hidden ? none : Found();
}

UINT ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

void HideWindows10ScaleFunctions(bool hidden)
{
    g_hidden = hidden;
}

UINT SystemDpi(HWND window)
{
    // A dpi of 0 means the call failed, and the screen's is used instead.
    if (Functions().dpiForWindow && window)
        if (const UINT dpi = Functions().dpiForWindow(window))
            return dpi;
    return ScreenDpi();
}

RECT Frame(HWND window, UINT dpi)
{
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    RECT outer{};
    if (Functions().adjustForDpi) {
        Functions().adjustForDpi(&outer, style, FALSE, exStyle, dpi);
    } else {
        // Only the system's scale is known: its frame, scaled.
        AdjustWindowRectEx(&outer, style, FALSE, exStyle);
        const int system = static_cast<int>(ScreenDpi());
        const int to = static_cast<int>(dpi);
        // For example, a left edge of -8 at 96 dpi becomes -12 at 144.
        outer = {MulDiv(outer.left, to, system), MulDiv(outer.top, to, system), MulDiv(outer.right, to, system),
                 MulDiv(outer.bottom, to, system)};
    }
    // Grown from an empty rectangle, left and top are negative: {-8, -31, 8, 8} gives {8, 31, 8,
    // 8}.
    return {-outer.left, -outer.top, outer.right, outer.bottom};
}

}  // namespace platform::win32
