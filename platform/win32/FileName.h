#pragma once

// File names are UTF-8 in the program (platform/FileIo.h), as the file
// dialogs give them, so that a name in any script is used whatever the
// system's code page; the system keeps them as UTF-16. The one conversion
// each way, for files and dialogs alike.

#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

// Nothing for bytes that are no UTF-8, and for a NUL inside the name, which
// would end it early: either would name another file than the one meant.
std::optional<std::wstring> WideFileName(std::string_view name);

// Nothing for a name that is no text (half of a character beyond the basic
// plane): it could not be given back to the system as the same name.
std::optional<std::string> Utf8FileName(std::wstring_view name);

}  // namespace platform::win32
