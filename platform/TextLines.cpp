#include "TextLines.h"

#include <algorithm>
#include <cstring>

namespace platform {

std::vector<std::string> SplitLines(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    // One pass of counting is far cheaper than growing a vector of a
    // million strings step by step.
    lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);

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
        lines.emplace_back(start, stop);
        if (stop == end)
            break;
        start = stop + 1;
        if (*stop == '\r' && start < end && *start == '\n')
            ++start;
        if (start == end)
            break;
        if (cr < start)
            cr = next(start, '\r');
        if (lf < start)
            lf = next(start, '\n');
    }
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
