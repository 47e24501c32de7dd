// A label on Windows: the system repaints a static control at every new
// text, even the text it shows; the clock writes its labels at every tick.
// Another program may read its text at any time.
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/TickCount.h"
#include "platform/Timer.h"
#include "tests/support/win32/Native.h"
#include "tests/platform/win32/OutsideReader.h"
#include "tests/support/Driver.h"
#include "tests/support/FakeTicks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the WM_SETTEXT messages one window gets while it lives.
class SetTextCounter {
public:
    explicit SetTextCounter(HWND window)
    {
        target_ = window;
        count_ = 0;
        hook_ = SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
    }
    ~SetTextCounter() { UnhookWindowsHookEx(hook_); }
    int Count() const { return count_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->hwnd == target_ && message->message == WM_SETTEXT)
            ++count_;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND target_ = nullptr;
    static inline int count_ = 0;
    HHOOK hook_;
};

TEST(Label, TheCaptionItShowsIsNotSetAgain)
{
    TForm form;
    auto* label = new TLabel(&form);
    label->SetCaption("00");
    const SetTextCounter counter(platform::win32::Handle(*label));
    label->SetCaption("00");
    label->SetCaption("00");
    EXPECT_EQ(counter.Count(), 0);
    label->SetCaption("01");
    EXPECT_EQ(counter.Count(), 1);
}

// A screen reader that reads the text itself (WM_GETTEXT from its own
// process) while the timer that writes it rests out of sight gets the
// text of now, as one asking the label's accessibility object does.
TEST(Label, AnotherProgramReadingTheTextGetsItAsOfNow)
{
    testing_support::FakeTicks ticks{1'000};
    TForm form;
    auto* label = new TLabel(&form);
    label->SetBounds(8, 8, 80, 17);
    auto* timer = new TTimer(&form);
    timer->SetInterval(1);
    timer->SetPausedWhileHidden(true);
    timer->OnTimer = [&] { label->SetCaption(std::to_string(platform::GetTickCount())); };
    form.DoCreate();
    driver::Show(form);
    driver::Hide(form);
    timer->SetEnabled(true);
    ticks.Advance(20);
    driver::ProcessEvents();
    EXPECT_EQ(testing_support::ReadFromOutside("text", platform::win32::Handle(*label)),
              std::vector<std::string>{"text 1020"});
}

}  // namespace
