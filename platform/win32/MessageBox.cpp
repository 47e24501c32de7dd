#include "platform/Backend.h"

#include "platform/win32/Control.h"

void platform::ShowBox(NativeForm* form, std::u16string_view title, std::u16string_view text, BoxIcon icon)
{
    HWND owner = win32::ModalOwner(form);
    UINT style = MB_OK | (icon == BoxIcon::Error ? MB_ICONERROR : 0);
    // Without an owner the box still keeps every window of the program from
    // input until it is closed.
    if (!owner)
        style |= MB_TASKMODAL;
    MessageBoxW(owner, win32::Wide(text).c_str(), win32::Wide(title).c_str(), style);
}
