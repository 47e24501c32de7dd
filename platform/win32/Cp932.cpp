#include "platform/Cp932.h"

#include "platform/Exception.h"

#include <algorithm>
#include <climits>

#include "platform/win32/WindowsHeader.h"

namespace platform {
namespace {

constexpr UINT kCodePage = 932;

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Decodes bytes that are all valid, or returns false without output.
bool DecodeStrict(std::string_view bytes, std::u16string& out)
{
    if (bytes.empty())
        return true;
    if (bytes.size() > INT_MAX)
        return false;
    const int size = static_cast<int>(bytes.size());
    // No byte sequence of code page 932 yields more UTF-16 units than it has bytes.
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    const int n = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size,
                                      reinterpret_cast<wchar_t*>(out.data() + start), size);
    out.resize(n > 0 ? start + static_cast<std::size_t>(n) : start);
    return n > 0;
}

// The system refuses a whole string for one bad byte; here the string is
// walked character by character instead, so only the bad bytes are lost.
// A lead byte whose pair does not decode stands alone, and the byte after
// it is tried afresh, as glibc does on Linux.
std::u16string DecodeEachCharacter(std::string_view bytes)
{
    std::u16string result;
    result.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            result += static_cast<char16_t>(byte);
            ++i;
            continue;
        }
        if (IsDBCSLeadByteEx(kCodePage, byte) && i + 1 < bytes.size() && DecodeStrict(bytes.substr(i, 2), result)) {
            i += 2;
            continue;
        }
        if (!DecodeStrict(bytes.substr(i, 1), result))
            result += u'\uFFFD';
        ++i;
    }
    return result;
}

// Characters that input methods and text from other systems give in a form
// the code page lacks, with the code page's own counterpart. glibc's table
// maps them; the system's only as a "best fit", which would also store é as
// a plain e. So best fit stays off, and these nine are mapped here, as on
// Linux.
char16_t Counterpart(char16_t c)
{
    switch (c) {
    case u'\u00A2':
        return u'\uFFE0';  // cent sign
    case u'\u00A3':
        return u'\uFFE1';  // pound sign
    case u'\u00A5':
        return u'\\';  // yen sign: Japanese fonts draw 0x5C as one
    case u'\u00AC':
        return u'\uFFE2';  // not sign
    case u'\u2014':
        return u'\u2015';  // em dash -> horizontal bar
    case u'\u2016':
        return u'\u2225';  // double vertical line -> parallel to
    case u'\u203E':
        return u'~';  // overline: Japanese fonts draw 0x7E as one
    case u'\u2212':
        return u'\uFF0D';  // minus sign -> fullwidth hyphen-minus
    case u'\u301C':
        return u'\uFF5E';  // wave dash -> fullwidth tilde
    default:
        return c;
    }
}

// The single bytes 0x80, 0xA0 and 0xFD to 0xFF are no characters of the
// code page, but the system's table gives them stand-ins so that they
// survive a round trip: U+0080, and private-use characters U+F8F0 to U+F8F3
// (some versions of the table leave them out). glibc has none, so they show
// and encode here as they do on Linux: as bytes that do not decode. No
// double-byte character decodes to any of these.
bool IsStandIn(char16_t c)
{
    return c == u'\u0080' || (c >= u'\uF8F0' && c <= u'\uF8F3');
}

}  // namespace

std::u16string FromCp932(std::string_view bytes)
{
    if (IsAscii(bytes))
        return std::u16string(bytes.begin(), bytes.end());
    std::u16string result;
    if (!DecodeStrict(bytes, result))
        result = DecodeEachCharacter(bytes);
    std::replace_if(result.begin(), result.end(), IsStandIn, u'\uFFFD');
    return result;
}

std::optional<std::string> ToCp932(std::u16string_view text)
{
    if (text.empty())
        return std::string();
    if (text.size() > INT_MAX / 2 || std::any_of(text.begin(), text.end(), IsStandIn))
        return std::nullopt;
    std::u16string own(text);
    std::transform(own.begin(), own.end(), own.begin(), Counterpart);
    const int size = static_cast<int>(own.size());
    // A UTF-16 unit becomes at most two bytes of code page 932.
    std::string result(own.size() * 2, '\0');
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(own.data()),
                                      size, result.data(), static_cast<int>(result.size()), nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return std::nullopt;
    result.resize(static_cast<std::size_t>(n));
    return result;
}

std::string Cp932FromUtf8(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    if (utf8.size() > INT_MAX)
        throw Exception("text too long");
    const int size = static_cast<int>(utf8.size());
    std::u16string wide(utf8.size(), u'\0');
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size,
                                      reinterpret_cast<wchar_t*>(wide.data()), size);
    if (n <= 0)
        throw Exception("text is not UTF-8");
    wide.resize(static_cast<std::size_t>(n));
    auto bytes = ToCp932(wide);
    if (!bytes)
        throw Exception("text has no CP932 form");
    return std::move(*bytes);
}

}  // namespace platform
