// The file dialogs' request as the system gets it (OPENFILENAMEW), and what
// becomes of the system's answer.
#include "platform/Cp932.h"
#include "platform/Exception.h"
#include "platform/FileDialog.h"
#include "platform/Form.h"
#include "tests/support/win32/Native.h"
#include "tests/support/Driver.h"

#include <cderr.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace {

using platform::win32::FileDialogResult;

// While it lives, every file dialog is answered by the function given.
class Runner {
public:
    explicit Runner(platform::win32::FileDialogRunner runner)
        : previous_(platform::win32::SetFileDialogRunner(std::move(runner)))
    {}
    ~Runner() { platform::win32::SetFileDialogRunner(std::move(previous_)); }

private:
    platform::win32::FileDialogRunner previous_;
};

struct Request {
    bool save = false;
    std::wstring filter;  // the pairs joined by '|'
    std::wstring defaultExt;
    std::wstring given;
    DWORD flags = 0;
    DWORD room = 0;
    HWND owner = nullptr;
};

TEST(FileDialog, AsksTheSystemWithTheFilterPairsTheExtensionAndTheFlags)
{
    TForm form;
    form.DoCreate();
    driver::Show(form);
    TSaveDialog save(&form);
    TOpenDialog open(&form);
    for (TFileDialog* dialog : {static_cast<TFileDialog*>(&save), static_cast<TFileDialog*>(&open)}) {
        // "ポ" is 0x83 0x7C in CP932: its second byte is a '|'.
        dialog->SetFilter(platform::Cp932FromUtf8("レポート(*.txt)|*.txt|全て(*.*)|*.*"));
        dialog->SetDefaultExt("txt");
        dialog->SetFileName("前の.txt");
    }
    open.SetFileMustExist(true);

    for (TFileDialog* dialog : {static_cast<TFileDialog*>(&save), static_cast<TFileDialog*>(&open)}) {
        const bool saving = dialog == &save;
        SCOPED_TRACE(saving ? "save" : "open");
        Request seen;
        const Runner runner([&](OPENFILENAMEW& request, bool kind) {
            seen.save = kind;
            for (const wchar_t* p = request.lpstrFilter; *p; p += std::wcslen(p) + 1)
                seen.filter += std::wstring(p) + L'|';
            seen.defaultExt = request.lpstrDefExt;
            seen.given = request.lpstrFile;
            seen.flags = request.Flags;
            seen.room = request.nMaxFile;
            seen.owner = request.hwndOwner;
            std::wcscpy(request.lpstrFile, L"C:\\ラップ\\新.txt");
            return FileDialogResult{true, 0};
        });
        ASSERT_TRUE(dialog->Execute());
        EXPECT_EQ(seen.save, saving);
        EXPECT_EQ(seen.filter, L"レポート(*.txt)|*.txt|全て(*.*)|*.*|");
        EXPECT_EQ(seen.defaultExt, L"txt");
        EXPECT_EQ(seen.given, L"前の.txt");
        EXPECT_GE(seen.room, static_cast<DWORD>(MAX_PATH));
        EXPECT_EQ(seen.owner, platform::win32::Handle(form));
        // No overwrite question: saving replaces a file without asking.
        const DWORD always = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
        EXPECT_EQ(seen.flags, saving ? always : always | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
        // The name comes back in UTF-8, which the file functions take.
        EXPECT_EQ(dialog->FileName(), "C:\\ラップ\\新.txt");
    }
}

TEST(FileDialog, ACancelIsFalseAndAFailureThrowsKeepingTheName)
{
    TSaveDialog dialog(nullptr);
    dialog.SetFileName("kept.txt");
    struct Case {
        const char* what;
        FileDialogResult result;
        const wchar_t* chosen;
        bool throws;
    };
    const Case cases[] = {
        {"cancelled", {false, 0}, L"", false},
        {"failed", {false, FNERR_INVALIDFILENAME}, L"", true},
        // Half of a character beyond the basic plane: no name to give back.
        {"a name that is no text", {true, 0}, L"C:\\\xd800.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Runner runner([&](OPENFILENAMEW& request, bool) {
            std::wcscpy(request.lpstrFile, c.chosen);
            return c.result;
        });
        if (c.throws)
            EXPECT_THROW(dialog.Execute(), Exception);
        else
            EXPECT_FALSE(dialog.Execute());
        EXPECT_EQ(dialog.FileName(), "kept.txt");
    }

    // A name given that is no UTF-8 names no file: no dialog is shown.
    bool shown = false;
    const Runner runner([&](OPENFILENAMEW&, bool) {
        shown = true;
        return FileDialogResult{};
    });
    dialog.SetFileName("C:\\\xff.txt");
    EXPECT_THROW(dialog.Execute(), Exception);
    EXPECT_FALSE(shown);
    EXPECT_EQ(dialog.FileName(), "C:\\\xff.txt");
}

// The system's own dialog, closed as a user closes it.
bool g_dialogSeen = false;

LRESULT CALLBACK CancelDialog(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        wchar_t name[16] = {};
        GetClassNameW(reinterpret_cast<HWND>(wParam), name, 16);
        if (std::wcscmp(name, L"#32770") == 0 && !g_dialogSeen) {
            g_dialogSeen = true;
            PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDCANCEL, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(FileDialog, TheSystemDialogCancelledGivesFalse)
{
    g_dialogSeen = false;
    HHOOK hook = SetWindowsHookExW(WH_CBT, CancelDialog, nullptr, GetCurrentThreadId());
    TOpenDialog dialog(nullptr);
    dialog.SetFilter(platform::Cp932FromUtf8("テキスト(*.txt)|*.txt"));
    dialog.SetFileMustExist(true);
    const bool confirmed = dialog.Execute();
    UnhookWindowsHookEx(hook);
    EXPECT_TRUE(g_dialogSeen);
    EXPECT_FALSE(confirmed);
}

}  // namespace
