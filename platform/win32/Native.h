#pragma once

// What the Win32 backend offers beyond the toolkit's interface: the windows
// behind its native objects, the event loop's own steps, and the place where
// a file dialog's request meets the system. For the backend's tests and the
// window driver, which reach the windows from the toolkit's objects through
// tests/support/win32/Native.h.

#include "platform/Backend.h"
#include "platform/win32/WindowsHeader.h"
#include <commdlg.h>

#include <functional>
#include <string>

namespace platform::win32 {

// The form's top-level window; its controls are its child windows.
HWND Handle(const NativeForm& form);
HWND Handle(const NativeControl& control);
// The font the form and every control of it write in; none until one is set.
HFONT Font(const NativeForm& form);

// Handles one message as the event loop does (Tab and Shift+Tab included).
void HandleMessage(MSG& message);
// Runs every message that is waiting, as the event loop does, and returns
// when none is left. A quit message is left for the loop it is meant for.
void ProcessMessages();

// Every file dialog goes through here: the system's dialog by default; a test
// looks at the request exactly as the system would get it and answers it.
struct FileDialogResult {
    bool confirmed = false;
    // CommDlgExtendedError() when not confirmed: 0 for a cancel.
    DWORD error = 0;
};
using FileDialogRunner = std::function<FileDialogResult(OPENFILENAMEW& request, bool save)>;
// An empty runner restores the system's dialogs. Returns the runner in force.
FileDialogRunner SetFileDialogRunner(FileDialogRunner runner);

// The window class of every form.
inline constexpr wchar_t kFormClass[] = L"KetraluneForm";

}  // namespace platform::win32
