/*
 * Checks forms, labels and buttons against the real windows behind them. Each test builds a form
 * with its controls, usually shows it, acts through the toolkit or by window messages, and then
 * asks Windows for places, fonts, styles or focus. Posted input takes effect only once events are
 * processed, so the tests run the event loop before they look. Timer order is tested on a fake
 * clock, and a message hook counts the caption updates that reach a label.
 */
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Cp932.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/win32/Native.h"
#include "tests/support/Driver.h"
#include "tests/support/win32/Win32Support.h"

#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::win32::Handle;
using win32_support::ClientPlace;

// Left, top, right, bottom.
std::vector<LONG> Box(const RECT& r)
{
    // A vector can be compared with == and is printed by the test library on failure, which a RECT
    // is not.
    return {r.left, r.top, r.right, r.bottom};
}

TEST(Form, BoundsAreTheOuterRectangleAndControlsSitInsideTheBorder)
{
    TForm form;
    // The last two numbers are width and height, so the right edge is 192 + 240 = 432 and the
    // bottom 103 + 210 = 313.
    form.SetBounds(192, 103, 240, 210);
    form.SetBorderWidth(1);
    auto* label = new TLabel(&form);
    label->SetBounds(8, 8, 33, 17);
    auto* button = new TButton(&form);
    button->SetBounds(168, 24, 57, 17);
    driver::Show(form);

    RECT outer{};
    GetWindowRect(Handle(form), &outer);
    EXPECT_EQ(Box(outer), (std::vector<LONG>{192, 103, 192 + 240, 103 + 210}));
    RECT client{};
    GetClientRect(Handle(form), &client);
    // The frame and title take their part of the outer size, so the client area is smaller both
    // ways.
    EXPECT_LT(client.right, 240);
    EXPECT_LT(client.bottom, 210);
    // The border width is added to the place that was set: 8 + 1 = 9, and 168 + 1 = 169 for the
    // button. The sizes stay as given.
    EXPECT_EQ(Box(ClientPlace(Handle(*label))), (std::vector<LONG>{9, 9, 9 + 33, 9 + 17}));
    EXPECT_EQ(Box(ClientPlace(Handle(*button))), (std::vector<LONG>{169, 25, 169 + 57, 25 + 17}));

    // A wider border moves the controls with it; resizing the window does not.
    form.SetBorderWidth(3);
    // Counted from the place first set and not from the last one: 8 + 3 = 11, not 9 + 3.
    EXPECT_EQ(Box(ClientPlace(Handle(*label))), (std::vector<LONG>{11, 11, 11 + 33, 11 + 17}));
    SetWindowPos(Handle(form), nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    driver::ProcessEvents();
    EXPECT_EQ(Box(ClientPlace(Handle(*label))), (std::vector<LONG>{11, 11, 11 + 33, 11 + 17}));
    EXPECT_EQ(Box(ClientPlace(Handle(*button))), (std::vector<LONG>{171, 27, 171 + 57, 27 + 17}));
}

TEST(Form, HasTheButtonFaceBackgroundAndItsCaption)
{
    TForm form;
    form.SetCaption(platform::Cp932FromUtf8("ラップ"));
    // Windows takes a system colour as a class brush when it is given as the colour's index plus
    // one, since 0 would mean no brush.
    EXPECT_EQ(GetClassLongPtrA(Handle(form), GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    EXPECT_EQ(win32_support::Text(Handle(form)), platform::Cp932FromUtf8("ラップ"));
    // Sizeable, with a maximise box: the controls keep their places.
    const LONG style = GetWindowLongA(Handle(form), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
}

TEST(Form, EveryControlGetsTheFormsFontBeforeAndAfterItIsSet)
{
    TForm form;
    // Made before the font is set, while the other two are made after it: the form has to update
    // the controls it has and also pass the font to later ones.
    auto* before = new TLabel(&form);
    const std::string face = platform::Cp932FromUtf8("ＭＳ Ｐゴシック");
    form.SetFontFace(face, 12);
    auto* edit = new TEdit(&form);
    auto* list = new TListBox(&form);
    HFONT font = platform::win32::Font(form);
    ASSERT_NE(font, nullptr);
    for (TControl* control : std::vector<TControl*>{before, edit, list})
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(Handle(*control), WM_GETFONT, 0, 0)), font);

    LOGFONTA logical{};
    ASSERT_TRUE(GetObjectA(font, sizeof logical, &logical));
    EXPECT_EQ(std::string(logical.lfFaceName), face);
    // A negative height asks for characters of 12 pixels without the internal leading; a positive
    // one would include it.
    EXPECT_EQ(logical.lfHeight, -12);
    EXPECT_EQ(logical.lfCharSet, SHIFTJIS_CHARSET);

    // What the system draws with when asked for that face.
    HDC dc = GetDC(Handle(*edit));
    HGDIOBJ previous = SelectObject(dc, font);
    char used[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof used, used);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // A font must not stay selected in a device context that is given back, so the previous one
    // returns first.
    SelectObject(dc, previous);
    ReleaseDC(Handle(*edit), dc);
    ::testing::Test::RecordProperty("face_in_use", used);
    // Windows may substitute another face where this one is not installed, so the name is reported
    // and not checked.
    std::cout << "face in use: " << used << " (charset " << int(metrics.tmCharSet) << ", height " << metrics.tmHeight
              << ")\n";
    // Whatever face is in use, its height less the leading must be the 12 asked for.
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 12);
}

TEST(Label, ShowsItsCaptionAndSizesItselfToItWhenAsked)
{
    TForm form;
    form.SetFontFace(platform::Cp932FromUtf8("ＭＳ Ｐゴシック"), 12);
    auto* label = new TLabel(&form);
    label->SetBounds(8, 32, 53, 12);
    label->SetCaption("data name");
    EXPECT_EQ(win32_support::Text(Handle(*label)), "data name");
    EXPECT_EQ(Box(ClientPlace(Handle(*label))), (std::vector<LONG>{8, 32, 8 + 53, 32 + 12}));

    label->SetAutoSize(true);
    HDC dc = GetDC(Handle(*label));
    // A fresh device context holds the system's default font; without the form's font in it the
    // measured size would be that of other letters.
    HGDIOBJ previous = SelectObject(dc, platform::win32::Font(form));
    SIZE extent{};
    GetTextExtentPoint32A(dc, "data name", 9, &extent);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(Handle(*label), dc);
    RECT place = ClientPlace(Handle(*label));
    EXPECT_EQ(place.right - place.left, extent.cx);
    EXPECT_EQ(place.bottom - place.top, metrics.tmHeight);
    // The size follows a new caption without SetAutoSize being called again.
    label->SetCaption("data name, longer");
    place = ClientPlace(Handle(*label));
    EXPECT_GT(place.right - place.left, extent.cx);
}

// Counts the WM_SETTEXT messages a window gets.
class SetTextCounter {
public:
    // A hook procedure gets no pointer to an object, so the window and the count are static. Two
    // counters at once would share them, so only one may live at a time. Both are set before the
    // hook is, so that its first call finds them ready.
    explicit SetTextCounter(HWND window)
    {
        target_ = window;
        count_ = 0;
        // This kind of hook sees sent messages before the window procedure does, here for this
        // thread only.
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
    }
    ~SetTextCounter() { UnhookWindowsHookEx(hook_); }
    int Count() const { return count_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->hwnd == target_ && message->message == WM_SETTEXT)
            ++count_;
        // Passed on in every case, so other hooks still get the message.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND target_ = nullptr;
    static inline int count_ = 0;
    HHOOK hook_;
};

TEST(Label, SettingTheCaptionItShowsCostsNothing)
{
    TForm form;
    auto* label = new TLabel(&form);
    label->SetCaption("00");
    // Made after the first caption is set, so that one is not counted.
    const SetTextCounter counter(Handle(*label));
    label->SetCaption("00");
    label->SetCaption("00");
    EXPECT_EQ(counter.Count(), 0);
    // Shows that the counter works: without it, a hook that saw nothing would also give the 0
    // above.
    label->SetCaption("01");
    EXPECT_EQ(counter.Count(), 1);
}

TEST(Form, TabVisitsTheControlsInTabOrderAndSkipsDisabledOnes)
{
    TForm form;
    form.SetBounds(100, 100, 300, 200);
    // Made in another order than the keyboard visits them.
    auto* third = new TButton(&form);
    third->SetBounds(8, 60, 50, 17);
    auto* label = new TLabel(&form);
    auto* first = new TButton(&form);
    first->SetBounds(8, 8, 50, 17);
    auto* off = new TButton(&form);
    off->SetBounds(60, 8, 50, 17);
    // Disabled but given a place between the first and second controls, so Tab has to step over
    // it.
    off->SetEnabled(false);
    auto* second = new TEdit(&form);
    second->SetBounds(8, 30, 100, 20);
    second->SetText("name");
    first->SetTabOrder(0);
    off->SetTabOrder(1);
    second->SetTabOrder(2);
    third->SetTabOrder(3);
    label->SetFocusControl(second);
    form.DoCreate();
    driver::Show(form);

    EXPECT_TRUE(driver::HasFocus(*first));
    // Starts after the first control, which has the focus once the form is shown, and goes round
    // from the third back to the first.
    const std::vector<TControl*> visits = {second, third, first, second};
    for (TControl* expected : visits) {
        // Posted to whichever control has the focus, so it passes through the event loop, where
        // Tab is turned into a move.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        driver::ProcessEvents();
        EXPECT_EQ(GetFocus(), Handle(*expected));
    }
    // Reached by the keyboard, the field's text is selected.
    DWORD start = 0;
    DWORD end = 0;
    // The last visit was to this field, which holds "name": the selection runs from 0 to 4, the
    // whole text.
    SendMessageA(Handle(*second), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    // The label that names the field comes right before it.
    EXPECT_EQ(GetWindow(Handle(*second), GW_HWNDPREV), Handle(*label));
}

TEST(Form, DisablingTheFocusedControlHandsTheFocusOn)
{
    TForm form;
    auto* a = new TButton(&form);
    auto* b = new TButton(&form);
    a->SetTabOrder(0);
    b->SetTabOrder(1);
    form.DoCreate();
    driver::Show(form);
    a->SetFocus();
    // A disabled window gets no keyboard input, so the focus has to move on at once; no events are
    // processed before the check.
    a->SetEnabled(false);
    EXPECT_TRUE(driver::HasFocus(*b));
    EXPECT_FALSE(a->Enabled());
}

TEST(Form, ClosingTheMainFormEndsTheEventLoop)
{
    // The test's forms are not the application's; its main form is one made
    // through CreateForm, which only this test makes.
    ASSERT_EQ(Application->MainForm(), nullptr);
    TForm* main = nullptr;
    Application->CreateForm(main);
    bool ran = false;
    // Posted before Run, so it waits in the queue and is the loop's to handle. If closing did not
    // end the loop, Run would not return and the test would hang.
    PostMessageA(Handle(*main), WM_CLOSE, 0, 0);
    Application->Run();
    ran = true;
    EXPECT_TRUE(ran);
    // Closing hides the main form.
    EXPECT_FALSE(IsWindowVisible(Handle(*main)));
}

struct Order {
    std::vector<std::string> events;
};

TEST(Button, AClickRunsItsHandlerAfterTheTickThatIsDue)
{
    win32_support::FakeTicks ticks(1'000);
    TForm form;
    auto* button = new TButton(&form);
    button->SetBounds(8, 8, 60, 20);
    TTimer timer(&form);
    timer.SetInterval(1'000);
    Order order;
    timer.OnTimer = [&] { order.events.push_back("tick"); };
    button->OnClick = [&] { order.events.push_back("click"); };
    timer.SetEnabled(true);
    driver::Show(form);

    // The timer was enabled at 1000 and is due at 2000. At 1999 the click comes alone; one
    // millisecond later the tick is due and must run before the click's handler, so that the
    // handler sees current state.
    ticks.Advance(999);
    driver::Click(*button);
    ticks.Advance(1);
    driver::Click(*button);
    EXPECT_EQ(order.events, (std::vector<std::string>{"click", "tick", "click"}));

    // A disabled button takes no click.
    button->SetEnabled(false);
    driver::Click(*button);
    EXPECT_EQ(order.events.size(), 3u);
}

TEST(Button, EnterAndEscapeReachNoButton)
{
    TForm form;
    auto* button = new TButton(&form);
    button->SetBounds(8, 8, 60, 20);
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    form.DoCreate();
    driver::Show(form);
    ASSERT_TRUE(driver::HasFocus(*button));
    // A dialog's Enter goes to the button that reports itself as the default one, so this one must
    // not.
    EXPECT_FALSE(SendMessageA(Handle(*button), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    driver::Press(*button, driver::Key::Enter);
    driver::Press(*button, driver::Key::Escape);
    EXPECT_EQ(clicks, 0);
    // The space bar presses the focused button, as the user expects.
    PostMessageW(Handle(*button), WM_KEYDOWN, VK_SPACE, 1);
    // A button clicks when the space bar is released. The two top bits say that the key was down
    // and is now going up; the low 1 is the repeat count.
    PostMessageW(Handle(*button), WM_KEYUP, VK_SPACE, 0xC0000001);
    driver::ProcessEvents();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
