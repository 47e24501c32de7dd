#include "platform/TextLines.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Calls line(begin, end) for each line of text, in order.
template <class Line>
void ForEachLine(std::string_view text, Line line)
{
    if (text.empty())
        return;
    const char* const end = text.data() + text.size();
    auto next = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    // The next CR and the next LF, each searched again only once passed, so
    // the text is scanned once whichever break it uses.
    const char* start = text.data();
    const char* cr = next(start, '\r');
    const char* lf = next(start, '\n');
    for (;;) {
        const char* stop = std::min(cr, lf);
        line(start, stop);
        if (stop == end)
            return;
        start = stop + 1;
        if (*stop == '\r' && start < end && *start == '\n')
            ++start;
        if (start == end)
            return;
        if (cr < start)
            cr = next(start, '\r');
        if (lf < start)
            lf = next(start, '\n');
    }
}

// What a string of this length takes beyond its own object: nothing while it
// fits the object, else a heap block (the allocator's header, rounded up to
// its 16-byte steps).
std::uint64_t HeapBytes(size_t length)
{
    static const size_t inObject = std::string().capacity();
    if (length <= inObject)
        return 0;
    return std::max<std::uint64_t>(32, (length + 1 + 8 + 15) / 16 * 16);
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text, std::uint64_t memoryLimit)
{
    text = text.substr(0, text.find('\0'));
    // One cheap pass to know the lines' number and memory first: the list is
    // then made at its final size, and a text too big for the memory there is
    // is refused before any of it is taken.
    size_t count = 0;
    std::uint64_t memory = 0;
    ForEachLine(text, [&](const char* begin, const char* end) {
        ++count;
        memory += sizeof(std::string) + HeapBytes(static_cast<size_t>(end - begin));
    });
    if (memory > memoryLimit)
        throw Exception("not enough memory for " + std::to_string(count) + " lines");

    std::vector<std::string> lines;
    lines.reserve(count);
    ForEachLine(text, [&](const char* begin, const char* end) { lines.emplace_back(begin, end); });
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string text;
    text.resize(size);
    char* out = text.data();
    for (const auto& line : lines) {
        std::memcpy(out, line.data(), line.size());
        out += line.size();
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

}  // namespace platform
