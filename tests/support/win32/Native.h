#pragma once

// The windows behind the toolkit's objects, for the tests of the Win32
// backend and the window driver. The backend knows its native objects alone;
// the toolkit's objects lead to them here.

#include "platform/Control.h"
#include "platform/Form.h"
#include "platform/win32/Native.h"

namespace platform::win32 {

inline HWND Handle(const TForm& form)
{
    return Handle(form.Native());
}

inline HWND Handle(const TControl& control)
{
    return Handle(control.Native());
}

inline HFONT Font(const TForm& form)
{
    return Font(form.Native());
}

}  // namespace platform::win32
