// The icons a window is given, as the system reads them (WM_GETICON): the
// big one (Alt+Tab) and the small one (the caption and the task bar), each
// at the size the display's scale asks for, from the executable's resources.
#include "platform/Application.h"
#include "platform/Form.h"
#include "tests/support/win32/Native.h"

#include <gtest/gtest.h>

namespace {

using platform::win32::Handle;

int Width(HICON icon)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

HICON Icon(const TForm& form, WPARAM which)
{
    return reinterpret_cast<HICON>(SendMessageW(Handle(form), WM_GETICON, which, 0));
}

// Every form shows the application's icons, one made before they were set
// as well as one made after; a form with icons of its own keeps them when
// the application's change.
TEST(Icons, EveryFormShowsTheIconsAtTheSizesOfTheDisplaysScale)
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    SCOPED_TRACE(std::to_string(dpi) + " dpi");

    TForm before;
    Application->SetIcon("ketralune");
    TForm after;
    TForm own;
    own.SetIcon("ketralune");
    const HICON ownBig = Icon(own, ICON_BIG);
    const HICON ownSmall = Icon(own, ICON_SMALL);
    Application->SetIcon("ketralune");
    EXPECT_EQ(Icon(own, ICON_BIG), ownBig);
    EXPECT_EQ(Icon(own, ICON_SMALL), ownSmall);

    for (const TForm* form : {&before, &after, &own}) {
        const HICON big = Icon(*form, ICON_BIG);
        const HICON small = Icon(*form, ICON_SMALL);
        ASSERT_NE(big, nullptr);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(Width(big), MulDiv(32, dpi, 96));
        EXPECT_EQ(Width(small), MulDiv(16, dpi, 96));
    }
    EXPECT_EQ(Icon(before, ICON_BIG), Icon(after, ICON_BIG));
    EXPECT_NE(Icon(before, ICON_BIG), ownBig);
}

}  // namespace
