// What reaches a Win32 edit control behind its procedure's back: the change
// it reports (EN_CHANGE) is judged as every other way in.
#include "platform/Edit.h"
#include "platform/Form.h"
#include "tests/support/win32/Native.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

namespace {

using platform::win32::Handle;

// The edit control's own procedure, past the field's: what the class has.
LRESULT ControlOwn(HWND edit, UINT message, WPARAM wParam, const wchar_t* text)
{
    const auto own = reinterpret_cast<WNDPROC>(GetClassLongPtrW(edit, GCLP_WNDPROC));
    return CallWindowProcW(own, edit, message, wParam, reinterpret_cast<LPARAM>(text));
}

TEST(Edit, AChangeThatBypassesTheFieldIsJudgedWhenTheControlReportsIt)
{
    TForm form;
    auto* edit = new TEdit(&form);
    edit->SetMaxLength(4);
    edit->SetText("ab");
    HWND window = Handle(*edit);
    struct Case {
        const wchar_t* written;
        const char* kept;
    };
    const Case cases[] = {
        {L"abc", "abc"},  // within the rule: taken
        {L"toolong", "tool"},  // beyond it: what fits
        {L"a\tb", "a b"},  // what the rule makes of it
    };
    for (const Case& c : cases) {
        ControlOwn(window, WM_SETTEXT, 0, c.written);
        // As the control tells its form of a change.
        SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), EN_CHANGE),
                     reinterpret_cast<LPARAM>(window));
        EXPECT_EQ(edit->Text(), c.kept);
    }
}

}  // namespace
