#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// Narrow text is code page 932 (Japanese Windows Shift-JIS) held as bytes in
// std::string. Conversions go through glibc's "CP932", which matches the
// Windows table; "SHIFT_JIS" and Qt's own codec differ on a handful of bytes.
namespace platform {

// Decodes for display only: every byte that does not decode shows as U+FFFD,
// so the caller keeps the bytes and never writes this result back.
QString FromCp932(std::string_view bytes);

// Encodes for storage; empty when a character has no CP932 form, because a
// substitute would silently change what the user typed.
std::optional<std::string> ToCp932(QStringView text);

// Narrow text that came from our own source code (ASCII or UTF-8 literals).
std::string Cp932FromUtf8(std::string_view utf8);

}  // namespace platform
