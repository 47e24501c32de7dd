// Any bytes at all as a record file: splitting never fails, saving gives the
// bytes back in their one normal form, and showing a line never reads or
// writes outside it.

#include "platform/Cp932.h"
#include "platform/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The file as a save writes it back: cut at the first NUL, every CR, LF or
// CR LF made CR LF, and a last line without a break given one.
std::string Normalised(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else {
            out += bytes[i];
        }
    }
    if (!out.empty() && !out.ends_with("\r\n"))
        out += "\r\n";
    return out;
}

void CheckShown(const std::string& line)
{
    const std::u16string shown = platform::FromCp932(line);
    // No byte becomes more than one character: the decoder's buffer relies on it.
    Require(shown.size() <= line.size());
    if (shown.find(u'\uFFFD') != std::u16string::npos)
        return;
    // Text that decoded whole encodes again and reads back the same. The bytes
    // may differ: code page 932 has two codes for some characters.
    const auto bytes = platform::ToCp932(shown);
    Require(bytes.has_value());
    Require(platform::FromCp932(*bytes) == shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = platform::SplitLines(bytes);
    for (const auto& line : lines)
        Require(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);

    const std::string saved = platform::JoinLines(lines);
    Require(saved == Normalised(bytes));
    Require(platform::SplitLines(saved) == lines);

    for (const auto& line : lines)
        CheckShown(line);
    return 0;
}
