#pragma once

#include <optional>
#include <string>
#include <string_view>

// Narrow text is code page 932 (Japanese Windows Shift-JIS) held as bytes in
// std::string; wide text is UTF-16. On Linux the conversions go through
// glibc's "CP932", which matches the Windows table ("SHIFT_JIS" differs on a
// handful of bytes); on Windows through the system's code page 932.
namespace platform {

// Decodes for display only: every byte that does not decode shows as U+FFFD,
// so the caller keeps the bytes and never writes this result back.
std::u16string FromCp932(std::string_view bytes);

// Encodes for storage; empty when a character has no CP932 form, because a
// substitute would silently change what the user typed.
std::optional<std::string> ToCp932(std::u16string_view text);

// Narrow text that came from our own source code (ASCII or UTF-8 literals).
// Throws Exception for a character that has no CP932 form.
std::string Cp932FromUtf8(std::string_view utf8);

}  // namespace platform
