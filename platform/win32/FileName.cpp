/*
 * Converts file names strictly between UTF-8 and UTF-16, giving nothing for malformed input
 * instead of substituting characters. An empty name is a valid result, distinct from failure.
 */
#include "platform/win32/FileName.h"

#include <climits>

#include "platform/win32/WindowsHeader.h"

namespace platform::win32 {

std::optional<std::wstring> WideFileName(std::string_view name)
{
    // The system call rejects a zero length, so an empty name is answered here.
    if (name.empty())
        return std::wstring();
    if (name.size() > INT_MAX || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const int size = static_cast<int>(name.size());
    // UTF-16 never needs more units than UTF-8 has bytes: three bytes of "あ" become one unit.
    std::wstring wide(name.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), size, wide.data(), size);
    if (n <= 0)
        return std::nullopt;
    wide.resize(static_cast<size_t>(n));
    return wide;
}

std::optional<std::string> Utf8FileName(std::wstring_view name)
{
    if (name.empty())
        return std::string();
    if (name.size() > INT_MAX)
        return std::nullopt;
    const int size = static_cast<int>(name.size());
    // This call only measures; the next one fills.
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name.data(), size, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::nullopt;
    std::string narrow(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name.data(), size, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

}  // namespace platform::win32
