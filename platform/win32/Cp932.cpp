// A minimal body so the Windows program links; the full one comes with the
// Windows text and file work.
#include "platform/Cp932.h"

#include "platform/Exception.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

std::u16string FromCp932(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const int length = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
    return {wide.begin(), wide.end()};
}

std::optional<std::string> ToCp932(std::u16string_view text)
{
    if (text.empty())
        return std::string();
    const std::wstring wide(text.begin(), text.end());
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), bytes.data(), length,
                        nullptr, nullptr);
    return bytes;
}

std::string Cp932FromUtf8(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0)
        throw Exception("text is not UTF-8");
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    auto bytes = ToCp932(std::u16string(wide.begin(), wide.end()));
    if (!bytes)
        throw Exception("text has no CP932 form");
    return *std::move(bytes);
}

}  // namespace platform
