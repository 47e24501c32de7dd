#pragma once

// The Win32 side of the toolkit's objects, for the backend and its tests.
//
// Narrow text goes to the system as it is, through the A functions: the
// program's narrow text is code page 932 bytes, and so is the ANSI code page
// of a Japanese Windows, so the bytes need no conversion of ours and the
// system reads them as the characters they are. On a system whose ANSI code
// page is not 932 the same bytes are read in that code page: Japanese text
// then shows garbled and what the user types comes back in that code page.
// The program is made for a Japanese system and says nothing more there.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commdlg.h>

#include "platform/Dialogs.h"
#include "platform/Native.h"
#include "platform/Strings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TApplication;
class TButton;
class TControl;
class TEdit;
class TForm;
class TLabel;
class TListBox;
class TTimer;

namespace platform {

class NativeApplication {
public:
    HINSTANCE instance = nullptr;
    // A window of no size that is never shown: the timers' messages go to it.
    HWND messageWindow = nullptr;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
};

class NativeForm {
public:
    TForm* form = nullptr;
    HWND window = nullptr;
    HFONT font = nullptr;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    int borderWidth = 0;
    // As the window system last said: shown or hidden, minimised or not.
    bool shown = false;
    bool minimized = false;
    // The control that had the focus when the window was last left.
    HWND lastFocus = nullptr;
    std::vector<TControl*> controls;
    std::vector<TTimer*> timers;
};

class NativeControl;

// Keeps a list box's rows in step with its items.
class ListRows final : public TStrings::Observer {
public:
    explicit ListRows(NativeControl& native) : native_(native) {}
    void Changing(Change change, int index) override;
    void Changed(Change change, int index) override;

private:
    NativeControl& native_;
};

class NativeControl {
public:
    enum class Kind { Label, Button, Edit, ListBox };

    TControl* control = nullptr;
    NativeForm* form = nullptr;
    Kind kind = Kind::Label;
    HWND window = nullptr;
    int id = 0;
    // Where the form's layout puts it: the client area's origin is inside
    // the form's inner border.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool autoSize = false;
    // Held here only: the controls are standard ones, and telling a screen
    // reader other words than they show needs the accessibility COM server.
    std::string accessibleName;
    std::string accessibleDescription;
    // A label's: the control it names, which it precedes in the z-order, so
    // that a screen reader takes the label's text as that control's name.
    TControl* focusControl = nullptr;
    // An edit's: the window procedure it had before ours, and the text it
    // last held that obeyed its rules.
    WNDPROC editProc = nullptr;
    std::wstring acceptedText;
    bool restoring = false;
    // A list box's.
    ListRows rows{*this};
    TStrings* items = nullptr;
};

class NativeTimer {
public:
    TTimer* timer = nullptr;
    NativeForm* form = nullptr;
    UINT_PTR id = 0;
    bool enabled = false;
    int interval = 1000;
    bool pausedWhileHidden = false;
    bool armed = false;
    bool ticking = false;
    std::uint32_t lastTick = 0;
};

class NativeFileDialog {
public:
    NativeForm* form = nullptr;
};

namespace win32 {

HWND Handle(const TControl& control);
HWND Handle(const TForm& form);
HFONT Font(const TForm& form);

// Runs every message that is waiting, as the event loop does (keyboard
// navigation included), and returns when none is left.
void ProcessMessages();
// Handles one message as the event loop does.
void HandleMessage(MSG& message);

// The file dialogs go through here: the real dialog by default; tests look
// at the request as the system gets it and answer it without a person.
struct FileDialogResult {
    bool confirmed = false;
    // CommDlgExtendedError() when not confirmed: 0 for a cancel.
    DWORD error = 0;
};
using FileDialogRunner = std::function<FileDialogResult(OPENFILENAMEA& request, TFileDialog::Kind kind)>;
// An empty runner restores the real dialogs. Returns the runner in force.
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);

// Control identifiers start above the ones a dialog manager gives meaning to
// (IDOK, IDCANCEL...): Enter and Escape never reach a control as a command.
constexpr int kFirstControlId = 100;

// The window class of every form.
constexpr const char kFormClass[] = "KetraluneForm";

// A form's controls: to keep the list of what the form shows.
void RegisterControl(NativeForm& form, TControl& control);
void UnregisterControl(NativeForm& form, TControl& control);
// Timers that rest while their window is out of sight follow it.
void FormVisibilityChanged(NativeForm& form);
// Whether the timer's SetTimer is running now.
bool Armed(const TTimer& timer);
// Re-places a control after its form's border width changed.
void PlaceControl(NativeControl& native);
// For a list box: draws its row (WM_DRAWITEM).
void DrawListRow(TListBox& list, const DRAWITEMSTRUCT& item);
// For an edit: a change the edit made (EN_CHANGE) is checked once more.
void EditChanged(TEdit& edit);

}  // namespace win32

}  // namespace platform
