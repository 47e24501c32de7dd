// What of a form only Win32 shows: its window class, its style, its outer
// rectangle and the font the system makes of what the form asks for.
#include "platform/Cp932.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/win32/Native.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::win32::Handle;

TEST(Form, IsASizeableWindowWithTheButtonFaceBackground)
{
    TForm form;
    EXPECT_EQ(GetClassLongPtrW(Handle(form), GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    // Sizeable, with a maximise box: the controls keep their places.
    const LONG style = GetWindowLongW(Handle(form), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    // The controls are not painted over by the form's background.
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
}

TEST(Form, ItsBoundsAreTheWindowRectangleFrameIncluded)
{
    TForm form;
    form.SetBounds(192, 103, 240, 210);
    driver::Show(form);
    RECT outer{};
    GetWindowRect(Handle(form), &outer);
    EXPECT_EQ(std::vector<LONG>({outer.left, outer.top, outer.right, outer.bottom}),
              std::vector<LONG>({192, 103, 192 + 240, 103 + 210}));
    RECT client{};
    GetClientRect(Handle(form), &client);
    EXPECT_LT(client.right, 240);
    EXPECT_LT(client.bottom, 210);
}

TEST(Form, EveryControlWritesInTheFontAskedForWhetherMadeBeforeOrAfter)
{
    TForm form;
    auto* before = new TLabel(&form);
    const std::string face = platform::Cp932FromUtf8("ＭＳ Ｐゴシック");
    form.SetFontFace(face, 12);
    auto* edit = new TEdit(&form);
    auto* list = new TListBox(&form);
    HFONT font = platform::win32::Font(form);
    ASSERT_NE(font, nullptr);
    for (TControl* control : std::vector<TControl*>{before, edit, list})
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Handle(*control), WM_GETFONT, 0, 0)), font);

    // The face as asked, the character height in pixels, Shift-JIS: the font
    // mapper picks a Japanese face where this one is missing.
    LOGFONTW logical{};
    ASSERT_TRUE(GetObjectW(font, sizeof logical, &logical));
    EXPECT_EQ(std::wstring(logical.lfFaceName), L"ＭＳ Ｐゴシック");
    EXPECT_EQ(logical.lfHeight, -12);
    EXPECT_EQ(logical.lfCharSet, SHIFTJIS_CHARSET);

    // What the system draws with when asked for that face.
    HDC dc = GetDC(Handle(*edit));
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(Handle(*edit), dc);
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 12);
}

}  // namespace
