// A label on Windows: the system repaints a static control at every new
// text, even the text it shows; the clock writes its labels at every tick.
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/win32/Native.h"

#include <gtest/gtest.h>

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

}  // namespace
