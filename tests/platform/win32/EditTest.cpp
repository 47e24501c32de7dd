#include "platform/Controls.h"
#include "platform/Cp932.h"
#include "platform/Form.h"
#include "platform/win32/Native.h"
#include "tests/support/Driver.h"
#include "tests/support/win32/Win32Support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using platform::win32::Handle;

std::wstring Wide(const char* utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

std::string Narrow(const std::wstring& wide)
{
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, bytes.data(), length, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}

bool HasNarrowForm(const std::wstring& wide)
{
    BOOL usedDefault = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, nullptr, 0, nullptr, &usedDefault);
    return !usedDefault;
}

void PutOnClipboard(HWND owner, const std::wstring& text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// Every way text reaches an edit control, each as the system delivers it.
using Way = std::function<void(HWND, const std::wstring&)>;

const std::pair<const char*, Way> kWays[] = {
    {"typed (WM_CHAR, wide)",
     [](HWND edit, const std::wstring& text) {
         for (wchar_t c : text)
             PostMessageW(edit, WM_CHAR, c, 1);
         platform::win32::ProcessMessages();
     }},
    {"typed (WM_CHAR, narrow: a double-byte character in two)",
     [](HWND edit, const std::wstring& text) {
         for (unsigned char byte : Narrow(text))
             SendMessageA(edit, WM_CHAR, byte, 1);
     }},
    {"input method (WM_IME_CHAR, narrow)",
     [](HWND edit, const std::wstring& text) {
         const std::string bytes = Narrow(text);
         for (size_t i = 0; i < bytes.size(); ++i) {
             const auto lead = static_cast<unsigned char>(bytes[i]);
             WPARAM c = lead;
             if (IsDBCSLeadByte(lead) && i + 1 < bytes.size())
                 c = (WPARAM{lead} << 8) | static_cast<unsigned char>(bytes[++i]);
             SendMessageA(edit, WM_IME_CHAR, c, 1);
         }
     }},
    {"paste (WM_PASTE)",
     [](HWND edit, const std::wstring& text) {
         PutOnClipboard(edit, text);
         SendMessageA(edit, WM_PASTE, 0, 0);
     }},
    {"paste (Ctrl+V)",
     [](HWND edit, const std::wstring& text) {
         PutOnClipboard(edit, text);
         SendMessageW(edit, WM_CHAR, 0x16, 1);
     }},
    {"replace the selection (EM_REPLACESEL)",
     [](HWND edit, const std::wstring& text) {
         SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
     }},
};

struct Case {
    const char* before;  // UTF-8, the caret at its end
    const char* offer;  // UTF-8
    const char* after;  // UTF-8
    // Typed characters come one by one, each judged on its own; an offer
    // made at once is taken whole or not at all.
    const char* afterTyped;
};

const Case kCases[] = {
    {"", "lap 1", "lap 1", "lap 1"},
    // 20 bytes fit; a double-byte character counts two.
    {"abcdefghijklmnopqr", "st", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
    {"abcdefghijklmnopqr", "stu", "abcdefghijklmnopqr", "abcdefghijklmnopqrst"},
    {"abcdefghijklmnopqr", "あ", "abcdefghijklmnopqrあ", "abcdefghijklmnopqrあ"},
    {"abcdefghijklmnopqrs", "あ", "abcdefghijklmnopqrs", "abcdefghijklmnopqrs"},
    {"ラップ一二三四五六", "七八", "ラップ一二三四五六", "ラップ一二三四五六七"},
    // One line: breaks and other control characters never enter; a tab is a blank.
    {"", "lap 1\r\n", "lap 1", "lap 1"},
    {"a", "\tb\nc", "a bc", "a bc"},
    // What the code page lacks is refused, not turned into '?'.
    {"a", "한", "a", "a"},
    {"a", "b😀", "a", "ab"},
};

class EditWays : public ::testing::TestWithParam<size_t> {};

TEST_P(EditWays, KeepTwentyBytesOnOneLine)
{
    const auto& [name, way] = kWays[GetParam()];
    const bool oneByOne = GetParam() < 3;
    const bool narrow = GetParam() == 1 || GetParam() == 2;
    TForm form;
    auto* edit = new TEdit(&form);
    edit->SetMaxLength(20);
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(name) + ": " + c.before + " + " + c.offer);
        // Narrow messages cannot carry what the code page lacks.
        if (narrow && !HasNarrowForm(Wide(c.offer)))
            continue;
        edit->SetText(platform::Cp932FromUtf8(c.before));
        ASSERT_EQ(edit->Text(), platform::Cp932FromUtf8(c.before));
        SendMessageA(Handle(*edit), EM_SETSEL, 0x7FFF, 0x7FFF);
        way(Handle(*edit), Wide(c.offer));
        EXPECT_EQ(edit->Text(), platform::Cp932FromUtf8(oneByOne ? c.afterTyped : c.after));
    }
}

INSTANTIATE_TEST_SUITE_P(Edit, EditWays, ::testing::Range<size_t>(0, std::size(kWays)),
                         [](const auto& info) { return "Way" + std::to_string(info.param); });

TEST(Edit, SetTextKeepsOneLineAndRefusesWhatDoesNotFitWhole)
{
    TForm form;
    auto* edit = new TEdit(&form);
    edit->SetMaxLength(20);
    edit->SetText("lap");
    edit->SetText("lap\r\n2\t3");
    EXPECT_EQ(edit->Text(), "lap2 3");
    edit->SetText("abcdefghijklmnopqrstu");
    EXPECT_EQ(edit->Text(), "lap2 3");
    // Also through the system's narrow call, as any program may send it.
    EXPECT_FALSE(SetWindowTextA(Handle(*edit), "abcdefghijklmnopqrstu"));
    EXPECT_EQ(edit->Text(), "lap2 3");
    edit->SetText(platform::Cp932FromUtf8("一二三四五六七八九十"));
    EXPECT_EQ(edit->Text(), platform::Cp932FromUtf8("一二三四五六七八九十"));
    // No limit.
    edit->SetMaxLength(0);
    edit->SetText(std::string(300, 'x'));
    EXPECT_EQ(edit->Text(), std::string(300, 'x'));
}

TEST(Edit, AChangeThatBypassesTheRulesIsUndone)
{
    TForm form;
    auto* edit = new TEdit(&form);
    edit->SetMaxLength(4);
    edit->SetText("abcd");
    // Undo brings back what was there before: allowed.
    edit->SetText("ab");
    SendMessageA(Handle(*edit), EM_SETSEL, 2, 2);
    driver::Type(*edit, "x");
    EXPECT_EQ(edit->Text(), "abx");
    // The edit's own text calls behind our procedure's back.
    CallWindowProcW(edit->Native().editProc, Handle(*edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"toolong"));
    SendMessageA(GetParent(Handle(*edit)), WM_COMMAND, MAKEWPARAM(edit->Native().id, EN_CHANGE),
                 reinterpret_cast<LPARAM>(Handle(*edit)));
    EXPECT_EQ(edit->Text(), "abx");
}

TEST(Edit, EnterAndEscapeEnterNothing)
{
    TForm form;
    auto* edit = new TEdit(&form);
    edit->SetBounds(8, 8, 100, 20);
    form.DoCreate();
    driver::Show(form);
    edit->SetText("name");
    driver::Press(*edit, driver::Key::Enter);
    driver::Press(*edit, driver::Key::Escape);
    EXPECT_EQ(edit->Text(), "name");
}

}  // namespace
