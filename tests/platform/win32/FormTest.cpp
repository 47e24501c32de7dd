// What of a form only Win32 shows: its window class, its style, its outer
// place, its client area and the font the system makes of what the form asks for.
#include "platform/Cp932.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "tests/support/win32/Native.h"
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

// The bounds are drawn around the classic frame (4-pixel borders, a 19-pixel
// caption): the window's corner is where they put it, its client area what
// that frame leaves inside them, and the system's own frame goes round it.
TEST(Form, KeepsTheClientAreaItsBoundsLeaveInsideTheClassicFrame)
{
    TForm form;
    form.SetBounds(192, 103, 240, 210);
    driver::Show(form);
    RECT outer{};
    GetWindowRect(Handle(form), &outer);
    RECT client{};
    GetClientRect(Handle(form), &client);
    EXPECT_EQ(std::vector<LONG>({outer.left, outer.top, client.right, client.bottom}),
              std::vector<LONG>({192, 103, 232, 183}));
    RECT frame{};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(Handle(form), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(Handle(form), GWL_EXSTYLE)));
    EXPECT_EQ(outer.right - outer.left, 232 + frame.right - frame.left);
    EXPECT_EQ(outer.bottom - outer.top, 183 + frame.bottom - frame.top);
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

// The face the window writes in has glyphs of its own for Japanese, at the
// height asked for: where the face asked for is missing (a Windows without
// the Japanese fonts), another face that has them, never boxes.
TEST(Form, WritesJapaneseInAFaceThatHasItsGlyphs)
{
    for (const char* asked : {"ＭＳ Ｐゴシック", "No Such Face"}) {
        SCOPED_TRACE(asked);
        TForm form;
        auto* label = new TLabel(&form);
        form.SetFontFace(platform::Cp932FromUtf8(asked), 12);
        HFONT font = platform::win32::Font(form);
        ASSERT_NE(font, nullptr);
        LOGFONTW logical{};
        ASSERT_TRUE(GetObjectW(font, sizeof logical, &logical));
        if (std::string(asked) == "No Such Face") {
            EXPECT_NE(std::wstring(logical.lfFaceName), L"No Such Face");
        }

        HDC dc = GetDC(Handle(*label));
        HGDIOBJ previous = SelectObject(dc, font);
        // The face drawn with is the one the window asked for: no other
        // stood in for it.
        wchar_t drawn[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, drawn);
        WORD glyphs[5] = {};
        const int found = GetGlyphIndicesW(dc, L"計測データ", 5, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(Handle(*label), dc);
        EXPECT_EQ(std::wstring(drawn), std::wstring(logical.lfFaceName));
        EXPECT_EQ(found, 5);
        for (WORD glyph : glyphs)
            EXPECT_NE(glyph, 0xFFFF);
        EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 12);
    }
}

// Places in 96-dpi pixels of the client area, a border of 1 included.
struct Placed {
    const char* name;
    TControl* control;
    platform::Bounds place;
};

// Within a pixel of the place scaled: the system's pixels are whole.
void ExpectScaled(const std::vector<Placed>& controls, int dpi)
{
    for (const Placed& c : controls) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dpi) + " dpi");
        const platform::Bounds shown = driver::ShownPlace(*c.control);
        const double scale = dpi / 96.0;
        EXPECT_NEAR(shown.left, c.place.left * scale, 1.0);
        EXPECT_NEAR(shown.top, c.place.top * scale, 1.0);
        EXPECT_NEAR(shown.width, c.place.width * scale, 1.0);
        EXPECT_NEAR(shown.height, c.place.height * scale, 1.0);
    }
}

// Moved to a display of another scale (WM_DPICHANGED), the window lays
// itself out again at that scale: every control's place, the font, a list's
// rows, and the window where the system suggests; back on the first
// display, everything is exactly where it was.
TEST(Form, ADisplayOfAnotherScaleLaysTheWindowOutAgainAtThatScale)
{
    TForm form;
    form.SetBounds(100, 100, 240, 210);
    form.SetBorderWidth(1);
    form.SetFontFace(platform::Cp932FromUtf8("ＭＳ Ｐゴシック"), 12);
    auto* label = new TLabel(&form);
    label->SetBounds(8, 8, 33, 17);
    auto* edit = new TEdit(&form);
    edit->SetBounds(3, 48, 222, 20);
    auto* list = new TListBox(&form);
    list->SetBounds(3, 104, 223, 73);
    list->SetItemHeight(12);
    driver::Show(form);
    HWND window = Handle(form);
    const std::vector<Placed> controls{
        {"label", label, {9, 9, 33, 17}}, {"field", edit, {4, 49, 222, 20}}, {"list", list, {4, 105, 223, 73}}};

    HDC screen = GetDC(nullptr);
    const int first = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const int other = first == 96 ? 144 : 96;
    RECT before{};
    GetWindowRect(window, &before);
    std::vector<platform::Bounds> placesBefore;
    for (const Placed& c : controls)
        placesBefore.push_back(driver::ShownPlace(*c.control));
    ExpectScaled(controls, first);

    const auto moveTo = [window](int dpi, RECT suggested) {
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    };
    const auto fontHeight = [&form] {
        LOGFONTW logical{};
        GetObjectW(platform::win32::Font(form), sizeof logical, &logical);
        return logical.lfHeight;
    };
    RECT suggested{50, 60, 50 + 380, 60 + 330};
    moveTo(other, suggested);
    RECT moved{};
    GetWindowRect(window, &moved);
    EXPECT_EQ(std::vector<LONG>({moved.left, moved.top, moved.right, moved.bottom}),
              std::vector<LONG>({50, 60, 430, 390}));
    ExpectScaled(controls, other);
    EXPECT_EQ(fontHeight(), -12 * other / 96);
    EXPECT_EQ(SendMessageW(Handle(*list), LB_GETITEMHEIGHT, 0, 0), 12 * other / 96);
    for (const Placed& c : controls)
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Handle(*c.control), WM_GETFONT, 0, 0)),
                  platform::win32::Font(form))
            << c.name;

    moveTo(first, before);
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(driver::ShownPlace(*controls[i].control), placesBefore[i]) << controls[i].name;
    EXPECT_EQ(fontHeight(), -12 * first / 96);
    EXPECT_EQ(SendMessageW(Handle(*list), LB_GETITEMHEIGHT, 0, 0), 12 * first / 96);
}

}  // namespace
