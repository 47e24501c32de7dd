#pragma once

// Inside the Win32 backend: what the other files ask of the forms' windows.

#include "platform/Backend.h"
#include "platform/win32/WindowsHeader.h"

#include <string>

namespace platform::win32 {

// The form's top-level window; none for no form.
HWND FormHandle(const NativeForm* form);
// The dots per inch a window is drawn at: its form's, which follows the
// display the form is on; the system's for a window of no form of ours.
UINT Dpi(HWND window);
// Icons the executable was built with, by name, for every form that has no
// icon of its own, now and later.
void SetEveryFormsIcon(const std::string& name);

}  // namespace platform::win32
