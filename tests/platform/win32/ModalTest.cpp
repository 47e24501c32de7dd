/*
 * Checks message boxes and file dialogs without a person at the screen. The box test reads back
 * what was shown from a driver::ModalAnswers object. Two file dialog tests replace the system call
 * with a runner of their own through SetFileDialogRunner, look at the request or choose the
 * result, and then put the previous runner back. The last one opens the real system dialog and
 * cancels it from a window hook, since Execute does not return until the dialog is closed.
 */
#include "platform/Application.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/win32/Native.h"
#include "tests/support/Driver.h"
#include "tests/support/win32/Win32Support.h"

#include <cderr.h>
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

TEST(Boxes, MessagesAndTheExceptionDisplayAreCaptionedWithTheTitle)
{
    // Made before the first message, so that the boxes that follow are recorded in it.
    driver::ModalAnswers answers;
    ShowMessage("please input data name");
    Application->ShowException(std::runtime_error("List index out of bounds (3)"));
    // An exception leaving a dispatched call ends up as an error box, just as one given to
    // ShowException does.
    Application->Dispatch([] { throw Exception("failed inside"); });
    ASSERT_EQ(answers.Boxes().size(), 3u);
    const bool icons[] = {false, true, true};
    const char* texts[] = {"please input data name", "List index out of bounds (3)", "failed inside"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(answers.Boxes()[i].caption, "Ketralune");
        EXPECT_EQ(answers.Boxes()[i].text, texts[i]);
        EXPECT_EQ(answers.Boxes()[i].errorIcon, icons[i]);
    }
    // Narrow text is shown as the characters its bytes are.
    ShowMessage(platform::Cp932FromUtf8("保存できません"));
    EXPECT_EQ(answers.Boxes().back().text, platform::Cp932FromUtf8("保存できません"));
}

// The request as the system gets it, for each kind of dialog.
TEST(FileDialog, AsksTheSystemWithTheFilterPairsTheExtensionAndTheFlags)
{
    TForm form;
    TSaveDialog save(&form);
    TOpenDialog open(&form);
    for (TFileDialog* dialog : {static_cast<TFileDialog*>(&save), static_cast<TFileDialog*>(&open)}) {
        // "ポ" is 0x83 0x7C: its second byte is a '|'.
        dialog->SetFilter(platform::Cp932FromUtf8("レポート(*.txt)|*.txt|全て(*.*)|*.*"));
        dialog->SetDefaultExt("txt");
        dialog->SetFileName("old.txt");
    }
    open.SetFileMustExist(true);

    for (TFileDialog* dialog : {static_cast<TFileDialog*>(&save), static_cast<TFileDialog*>(&open)}) {
        // The list is walked twice because each dialog is set up first and run afterwards;
        // comparing addresses tells which of the two this round has.
        const bool saving = dialog == &save;
        SCOPED_TRACE(saving ? "save" : "open");
        std::string filter;
        DWORD flags = 0;
        std::string defaultExt;
        std::string given;
        TFileDialog::Kind kind{};
        auto previous = platform::win32::SetFileDialogRunner([&](OPENFILENAMEA& request, TFileDialog::Kind k) {
            kind = k;
            // The filter is a run of zero-terminated strings ended by an empty one. Each string is
            // copied with a '|' after it, so the four parts come back with a closing '|' that the
            // text given to SetFilter does not have.
            const char* p = request.lpstrFilter;
            while (*p) {
                filter += p;
                filter += '|';
                p += std::strlen(p) + 1;
            }
            flags = request.Flags;
            defaultExt = request.lpstrDefExt;
            // Read before the strcpy below, which puts the chosen path into the same buffer, as
            // the system does.
            given = request.lpstrFile;
            EXPECT_GE(request.nMaxFile, static_cast<DWORD>(MAX_PATH));
            std::strcpy(request.lpstrFile, "C:\\laps\\new.txt");
            return platform::win32::FileDialogResult{true, 0};
        });
        EXPECT_TRUE(dialog->Execute());
        // The runner refers to locals of this round, so it is taken out before they go.
        platform::win32::SetFileDialogRunner(std::move(previous));
        EXPECT_EQ(kind, saving ? TFileDialog::Kind::Save : TFileDialog::Kind::Open);
        EXPECT_EQ(filter, platform::Cp932FromUtf8("レポート(*.txt)|*.txt|全て(*.*)|*.*|"));
        EXPECT_EQ(defaultExt, "txt");
        EXPECT_EQ(given, "old.txt");
        EXPECT_EQ(dialog->FileName(), "C:\\laps\\new.txt");
        const DWORD always = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
        // Only the open dialog had SetFileMustExist(true), so only it asks for an existing path
        // and file.
        EXPECT_EQ(flags, saving ? always : always | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
        EXPECT_FALSE(flags & OFN_OVERWRITEPROMPT);
    }
}

TEST(FileDialog, CancelIsFalseAndAFailureThrows)
{
    TSaveDialog dialog(nullptr);
    dialog.SetFileName("kept.txt");
    // The runner holds this by reference: with 0 a false result means the user cancelled, and with
    // a code set later the same false result means the dialog failed.
    DWORD error = 0;
    auto previous = platform::win32::SetFileDialogRunner([&](OPENFILENAMEA&, TFileDialog::Kind) {
        return platform::win32::FileDialogResult{false, error};
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "kept.txt");
    error = FNERR_INVALIDFILENAME;
    EXPECT_THROW(dialog.Execute(), Exception);
    // Neither a cancel nor a failure touches the name set before.
    EXPECT_EQ(dialog.FileName(), "kept.txt");
    platform::win32::SetFileDialogRunner(std::move(previous));
}

// The system's own dialog, closed as a user closes it.
bool g_dialogSeen = false;

// Windows gives its dialogs the class "#32770". The cancel is posted, not sent, so it is handled
// only after the activation is over and the dialog runs its own message loop. The flag keeps it to
// one cancel, even if the dialog is activated again.
LRESULT CALLBACK CancelDialog(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        char name[16] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
        if (std::strcmp(name, "#32770") == 0 && !g_dialogSeen) {
            g_dialogSeen = true;
            PostMessageA(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDCANCEL, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(FileDialog, TheSystemDialogCancelledGivesFalse)
{
    g_dialogSeen = false;
    // Set before Execute, which blocks, and limited to this thread, so other programs' dialogs are
    // left alone.
    HHOOK hook = SetWindowsHookExA(WH_CBT, CancelDialog, nullptr, GetCurrentThreadId());
    TOpenDialog dialog(nullptr);
    dialog.SetFilter("Text (*.txt)|*.txt");
    dialog.SetFileMustExist(true);
    const bool confirmed = dialog.Execute();
    UnhookWindowsHookEx(hook);
    EXPECT_TRUE(g_dialogSeen);
    EXPECT_FALSE(confirmed);
}

}  // namespace
