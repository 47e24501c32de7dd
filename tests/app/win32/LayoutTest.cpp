// The window at the display's scale, as Windows shows it: every control's
// place and size, the client area, the font and the list's rows are the
// layout's at 96 dpi scaled by dpi/96, within the pixel that rounding
// takes, and every caption fits its control. scripts/windows runs this at
// 96 dpi and again at 144 (KETRALUNE_DPI); each run also moves the window to
// a display of the other scale and back.
#include "app/Unit1.h"
#include "platform/win32/Scale.h"
#include "tests/support/win32/Native.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::win32::Handle;

// The display's scale this run is meant for.
int ExpectedDpi()
{
    const char* dpi = std::getenv("KETRALUNE_DPI");
    return dpi && *dpi ? std::atoi(dpi) : 96;
}

int OtherDpi(int dpi)
{
    return dpi == 96 ? 144 : 96;
}

struct Row {
    const char* name;
    TControl* control;
    // In the client area at 96 dpi, the window's border of 1 included.
    platform::Bounds place;
    // The name label sizes itself to its caption: only its place is the layout's.
    bool sized = true;
};

std::vector<Row> Places(const TForm1& f)
{
    return {
        {"Label1", &controls::HoursLabel(f), {9, 9, 33, 17}},
        {"Label2", &controls::MinutesLabel(f), {49, 9, 33, 17}},
        {"Label3", &controls::SecondsLabel(f), {89, 9, 33, 17}},
        {"Label4", &controls::MillisecondsLabel(f), {129, 9, 33, 17}},
        {"Label5", &controls::NameLabel(f), {9, 33, 0, 0}, false},
        {"Button1", &controls::StartButton(f), {169, 9, 57, 17}},
        {"Button2", &controls::InitButton(f), {169, 25, 57, 17}},
        {"Edit1", &controls::NameField(f), {4, 49, 222, 20}},
        {"Button3", &controls::AddButton(f), {4, 73, 57, 17}},
        {"ListBox1", &controls::RecordList(f), {4, 105, 223, 73}},
        {"Button4", &controls::DeleteButton(f), {60, 73, 57, 17}},
        {"Button5", &controls::UpButton(f), {116, 73, 54, 17}},
        {"Button6", &controls::DownButton(f), {169, 73, 57, 17}},
        {"Button7", &controls::SaveButton(f), {4, 89, 57, 17}},
        {"Button8", &controls::LoadButton(f), {60, 89, 57, 17}},
        {"Button9", &controls::ClearButton(f), {116, 89, 57, 17}},
    };
}

RECT ClientOf(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

// What its text takes in its own font, on one line.
SIZE TextExtent(HWND control, const std::wstring& text)
{
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return {size.cx, metrics.tmHeight};
}

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

class Layout : public testing_support::MainWindow {
protected:
    // Everything inside the client area, at that scale.
    void ExpectControlsAt(int dpi)
    {
        const double scale = dpi / 96.0;
        for (const Row& row : Places(*form)) {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(dpi) + " dpi");
            const platform::Bounds shown = driver::ShownPlace(*row.control);
            EXPECT_NEAR(shown.left, row.place.left * scale, 1.0);
            EXPECT_NEAR(shown.top, row.place.top * scale, 1.0);
            if (row.sized) {
                EXPECT_NEAR(shown.width, row.place.width * scale, 1.0);
                EXPECT_NEAR(shown.height, row.place.height * scale, 1.0);
            }
            // Every control writes in the window's font.
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Handle(*row.control), WM_GETFONT, 0, 0)),
                      platform::win32::Font(*form));
        }

        // The 12-pixel font and the 12-pixel rows, scaled.
        LOGFONTW logical{};
        ASSERT_TRUE(GetObjectW(platform::win32::Font(*form), sizeof logical, &logical));
        EXPECT_EQ(logical.lfHeight, -12 * dpi / 96);
        HWND list = Handle(RecordList());
        EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 12 * dpi / 96);

        // Each caption fits inside its control, a line of the field's text
        // inside the field, and the characters of a row (the font's room
        // above them aside) inside the row.
        for (TControl* captioned :
             std::vector<TControl*>{&HoursLabel(), &MinutesLabel(), &SecondsLabel(), &MillisecondsLabel(), &NameLabel(),
                                    &StartButton(), &InitButton(), &AddButton(), &DeleteButton(), &UpButton(),
                                    &DownButton(), &SaveButton(), &LoadButton(), &ClearButton()}) {
            HWND control = Handle(*captioned);
            const std::wstring caption = TextOf(control);
            SCOPED_TRACE(driver::ShownText(*captioned) + " at " + std::to_string(dpi) + " dpi");
            const SIZE needed = TextExtent(control, caption);
            const RECT room = ClientOf(control);
            EXPECT_LE(needed.cx, room.right);
            EXPECT_LE(needed.cy, room.bottom);
            // The name label is as large as its caption, a pixel of rounding aside.
            if (captioned == &NameLabel()) {
                EXPECT_LE(room.right, needed.cx + 1);
                EXPECT_LE(room.bottom, needed.cy + 1);
            }
        }
        EXPECT_LE(TextExtent(Handle(NameField()), L"計測").cy, ClientOf(Handle(NameField())).bottom);
        EXPECT_LE(-logical.lfHeight, SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    }

    // The window where the layout puts it, and the client area the layout
    // was drawn in (232 x 183, what 240 x 210 leaves inside the classic
    // frame), scaled, whatever the system's frame measures at the scale:
    // every control lies wholly inside it.
    void ExpectWindowAt(int dpi)
    {
        HWND window = Handle(*form);
        RECT outer{};
        GetWindowRect(window, &outer);
        EXPECT_NEAR(outer.left, 192 * dpi / 96.0, 1.0);
        EXPECT_NEAR(outer.top, 103 * dpi / 96.0, 1.0);
        const RECT client = ClientOf(Handle(*form));
        EXPECT_NEAR(client.right, 232 * dpi / 96.0, 1.0);
        EXPECT_NEAR(client.bottom, 183 * dpi / 96.0, 1.0);
        for (const Row& row : Places(*form)) {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(dpi) + " dpi");
            const platform::Bounds shown = driver::ShownPlace(*row.control);
            EXPECT_LE(shown.left + shown.width, client.right);
            EXPECT_LE(shown.top + shown.height, client.bottom);
        }
    }

    // What the window answers the system asking, before a move to a display
    // of that scale, how large it would be there; zero for no answer.
    SIZE AskedSizeAt(int dpi)
    {
        SIZE size{};
        if (!SendMessageW(Handle(*form), WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi), reinterpret_cast<LPARAM>(&size)))
            return {};
        return size;
    }

    // As the system moves the window to a display of that scale.
    void MoveToDisplayOf(int dpi, RECT suggested)
    {
        SendMessageW(Handle(*form), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }
};

TEST_F(Layout, StartsLaidOutAtTheDisplaysScale)
{
    const int dpi = ExpectedDpi();
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSX), dpi) << "the display is not at the scale this run is for";
    ReleaseDC(nullptr, screen);

    ExpectControlsAt(dpi);

    ExpectWindowAt(dpi);
}

// Windows 7 and 8 have no frame for a scale of the program's choosing
// (AdjustWindowRectExForDpi) and one scale for every display: the window is
// framed at that scale, and laid out as on Windows 10.
TEST_F(Layout, IsLaidOutAlikeWhereTheSystemHasOneScaleForEveryDisplay)
{
    platform::win32::HideWindows10ScaleFunctions(true);
    Open();
    platform::win32::HideWindows10ScaleFunctions(false);
    const int dpi = ExpectedDpi();
    ExpectControlsAt(dpi);
    ExpectWindowAt(dpi);
}

TEST_F(Layout, IsLaidOutAgainOnADisplayOfAnotherScaleAndBack)
{
    const int first = ExpectedDpi();
    const int other = OtherDpi(first);
    RECT before{};
    GetWindowRect(Handle(*form), &before);
    std::vector<platform::Bounds> places;
    for (const Row& row : Places(*form))
        places.push_back(driver::ShownPlace(*row.control));

    // Asked for its size at the other scale first, as Windows 10 asks
    // (WM_GETDPISCALEDSIZE; wine never does): the layout's client area there
    // and the system's frame at that scale, so that the window neither grows
    // nor shrinks from one display to the next. Wine goes on drawing the
    // frame of the scale the window started at, so the client area after
    // the move is not what Windows gives: only the answer is checked.
    const SIZE asked = AskedSizeAt(other);
    const RECT frame = platform::win32::Frame(Handle(*form), static_cast<UINT>(other));
    EXPECT_NEAR(asked.cx, 232 * other / 96.0 + frame.left + frame.right, 1.0);
    EXPECT_NEAR(asked.cy, 183 * other / 96.0 + frame.top + frame.bottom, 1.0);
    MoveToDisplayOf(other, {before.left, before.top, before.left + asked.cx, before.top + asked.cy});
    ExpectControlsAt(other);
    // The time goes on being written at the new scale.
    driver::Click(StartButton());
    ticks.Advance(3'723'004);
    driver::WaitFor([this] { return Time() == "01:02:03:004"; });
    EXPECT_EQ(Time(), "01:02:03:004");
    ExpectControlsAt(other);

    MoveToDisplayOf(first, before);
    ExpectControlsAt(first);
    const std::vector<Row> rows = Places(*form);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(driver::ShownPlace(*rows[i].control), places[i]) << rows[i].name;
}

}  // namespace
