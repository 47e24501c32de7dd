#include "platform/Cp932.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace platform {
namespace {

// One converter per direction, opened once: iconv_open costs far more than a
// short conversion, and the list view decodes a row at every repaint.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw Exception(std::string("no converter from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; returns false at an input it cannot take,
    // with in/out advanced to that point.
    bool Run(char*& in, size_t& inLeft, char*& out, size_t& outLeft)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return iconv(cd_, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    }

private:
    iconv_t cd_;
};

Converter& Decoder()
{
    thread_local Converter decoder("UTF-16LE", "CP932");
    return decoder;
}

Converter& Encoder()
{
    thread_local Converter encoder("CP932", "UTF-16LE");
    return encoder;
}

bool IsAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::u16string FromCp932(std::string_view bytes)
{
    if (IsAscii(bytes))
        return std::u16string(bytes.begin(), bytes.end());

    // No byte sequence of CP932 yields more UTF-16 units than it has bytes.
    std::u16string result(bytes.size(), u'\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outStart = reinterpret_cast<char*>(result.data());
    char* out = outStart;
    size_t outLeft = bytes.size() * sizeof(char16_t);
    while (!Decoder().Run(in, inLeft, out, outLeft)) {
        if (errno == E2BIG || inLeft == 0 || outLeft < sizeof(char16_t))
            break;
        // An undecodable or cut-off byte: show it as one replacement character.
        *reinterpret_cast<char16_t*>(out) = u'\uFFFD';
        out += sizeof(char16_t);
        outLeft -= sizeof(char16_t);
        ++in;
        --inLeft;
    }
    result.resize(static_cast<size_t>(out - outStart) / sizeof(char16_t));
    return result;
}

std::optional<std::string> ToCp932(std::u16string_view text)
{
    // A UTF-16 unit becomes at most two bytes of CP932.
    std::string result(text.size() * 2, '\0');
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
    size_t inLeft = text.size() * sizeof(char16_t);
    char* out = result.data();
    size_t outLeft = result.size();
    if (!Encoder().Run(in, inLeft, out, outLeft))
        return std::nullopt;
    result.resize(result.size() - outLeft);
    return result;
}

std::string Cp932FromUtf8(std::string_view utf8)
{
    thread_local Converter fromUtf8("CP932", "UTF-8");
    // A UTF-8 sequence never becomes more bytes of CP932 than it has.
    std::string result(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* out = result.data();
    size_t outLeft = result.size();
    if (!fromUtf8.Run(in, inLeft, out, outLeft))
        throw Exception("text has no CP932 form");
    result.resize(result.size() - outLeft);
    return result;
}

}  // namespace platform
