#pragma once

#include "platform/Cp932.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

// Narrow text in and out of Qt's strings. Both sides are UTF-16, so the wide
// form passes through without a conversion of its own.
namespace platform::qt {

inline QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string_view ToU16(QStringView text)
{
    return {text.utf16(), static_cast<size_t>(text.size())};
}

// For display: bytes that do not decode show as U+FFFD.
inline QString Decode(std::string_view cp932)
{
    return ToQString(FromCp932(cp932));
}

// Empty when a character has no CP932 form.
inline std::optional<std::string> Encode(QStringView text)
{
    return ToCp932(ToU16(text));
}

}  // namespace platform::qt
