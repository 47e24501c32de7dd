// The windows hold their texts as UTF-16, whatever the system's code page:
// a Japanese caption, field text or row is Japanese on a Western Windows as
// on a Japanese one, though the toolkit's texts are CP932.
#include "platform/Button.h"
#include "platform/Cp932.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "tests/support/win32/Native.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using platform::win32::Handle;

// Sets one Japanese text through five controls of a single form and reads each back with the wide
// Win32 calls, so no code page conversion can hide a loss on the way. The case table pairs a
// setter with a reader per control; the loop runs the setter first. WindowText serves the four
// whose text is a window text, while the list row needs its own message.
std::wstring WindowText(HWND window)
{
    // The length leaves out the terminating NUL, which GetWindowTextW still writes and counts in
    // its limit; the resize then cuts to the characters copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

TEST(WideText, JapaneseIsHeldAsJapaneseWhateverTheCodePage)
{
    const std::string japanese = platform::Cp932FromUtf8("計測データ～");
    const std::wstring wide = L"計測データ～";
    TForm form;
    auto* label = new TLabel(&form);
    auto* button = new TButton(&form);
    auto* edit = new TEdit(&form);
    auto* list = new TListBox(&form);
    const struct {
        const char* what;
        std::function<void()> set;
        std::function<std::wstring()> held;
    } cases[] = {
        {"title", [&] { form.SetCaption(japanese); }, [&] { return WindowText(Handle(form)); }},
        {"label", [&] { label->SetCaption(japanese); }, [&] { return WindowText(Handle(*label)); }},
        {"button", [&] { button->SetCaption(japanese); }, [&] { return WindowText(Handle(*button)); }},
        {"field", [&] { edit->SetText(japanese); }, [&] { return WindowText(Handle(*edit)); }},
        {"list row", [&] { list->Items().Add(japanese); },
         [&] {
             std::wstring row(64, L'\0');
             // LB_GETTEXT takes no buffer size, so the row must fit the 64 units. LB_ERR is -1,
             // clamped to 0 to give an empty row and a plain mismatch.
             const auto length = SendMessageW(Handle(*list), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row.data()));
             row.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
             return row;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_EQ(c.held(), wide);
    }
    EXPECT_EQ(edit->Text(), japanese);
}

}  // namespace
