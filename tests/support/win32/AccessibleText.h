#pragma once

// Reading a window's accessibility object as a screen reader does: the
// object the window gives for its client area, asked for itself
// (CHILDID_SELF). Shared by the window driver and the reader that runs as a
// program of its own. The calling thread has COM set up.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

#include <optional>
#include <string>

namespace testing_support {

using AccessibleRead = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);

// What the read gives (get_accName, get_accDescription...), or nothing when
// the window gives no object or the object no answer.
inline std::optional<std::wstring> ReadAccessible(HWND window, AccessibleRead read)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
        return std::nullopt;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR answer = nullptr;
    std::optional<std::wstring> text;
    if ((object->*read)(self, &answer) == S_OK)
        text.emplace(answer ? answer : L"", answer ? SysStringLen(answer) : 0);
    SysFreeString(answer);
    object->Release();
    return text;
}

}  // namespace testing_support
