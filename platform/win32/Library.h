#pragma once

// Functions the program uses where the system has them, found as it runs: it
// starts on Windows 7 and 8, which lack some, and loads some libraries only
// when they are first needed.

#include "platform/win32/Native.h"

namespace platform::win32 {

// The function of that name in the library, as `find` (GetProcAddress or a
// stand-in for it) gives it; none where either is missing.
template <class Function>
Function FindFunction(FARPROC(WINAPI* find)(HMODULE, LPCSTR), HMODULE library, const char* name)
{
    // Through the one function type that converts to any other unwarned.
    return library ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(find(library, name))) : nullptr;
}

template <class Function>
Function FindFunction(HMODULE library, const char* name)
{
    return FindFunction<Function>(GetProcAddress, library, name);
}

}  // namespace platform::win32
