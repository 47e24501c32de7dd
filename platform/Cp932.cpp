#include "Cp932.h"

#include "Exception.h"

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
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

QString FromCp932(std::string_view bytes)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));

    // No byte sequence of CP932 yields more UTF-16 units than it has bytes.
    QString result(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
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
    result.truncate(static_cast<qsizetype>((out - outStart) / sizeof(char16_t)));
    return result;
}

std::optional<std::string> ToCp932(QStringView text)
{
    // A UTF-16 unit becomes at most two bytes of CP932.
    std::string result(static_cast<size_t>(text.size()) * 2, '\0');
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data()));
    size_t inLeft = static_cast<size_t>(text.size()) * sizeof(char16_t);
    char* out = result.data();
    size_t outLeft = result.size();
    if (!Encoder().Run(in, inLeft, out, outLeft))
        return std::nullopt;
    result.resize(result.size() - outLeft);
    return result;
}

std::string Cp932FromUtf8(std::string_view utf8)
{
    auto bytes = ToCp932(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    if (!bytes)
        throw Exception("text has no CP932 form");
    return *bytes;
}

}  // namespace platform
