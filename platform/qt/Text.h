#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

// The toolkit's wide text in and out of Qt's strings: both are UTF-16, so
// nothing is converted.
namespace platform::qt {

inline QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string_view ToU16(QStringView text)
{
    return {text.utf16(), static_cast<size_t>(text.size())};
}

}  // namespace platform::qt
