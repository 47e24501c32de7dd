#include "platform/FieldRule.h"

#include "platform/Cp932.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace platform {
namespace {

bool IsLineBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// What came in taken whole, as nearly everything that comes in is.
bool TakenWhole(std::u16string_view offered, std::size_t bytes, int maxBytes)
{
    if (std::any_of(offered.begin(), offered.end(), [](char16_t c) { return IsControlCharacter(c); }))
        return false;
    const auto encoded = ToCp932(offered);
    return encoded && (maxBytes <= 0 || bytes + encoded->size() <= static_cast<std::size_t>(maxBytes));
}

}  // namespace

FieldVerdict FieldAfter(std::u16string_view before, std::u16string_view proposed, int cursor, int maxBytes)
{
    const auto at = static_cast<std::size_t>(std::clamp(cursor, 0, static_cast<int>(proposed.size())));
    // What follows the cursor and ends the text before too was there already;
    // of the rest, so was what both texts start with.
    std::size_t tail = 0;
    const std::size_t tailRoom = std::min(before.size(), proposed.size() - at);
    while (tail < tailRoom && before[before.size() - 1 - tail] == proposed[proposed.size() - 1 - tail])
        ++tail;
    std::size_t head = 0;
    const std::size_t headRoom = std::min(at, before.size() - tail);
    while (head < headRoom && before[head] == proposed[head])
        ++head;
    const std::u16string_view start = proposed.substr(0, head);
    const std::u16string_view end = proposed.substr(proposed.size() - tail);
    const std::u16string_view offered = proposed.substr(head, proposed.size() - tail - head);
    const std::size_t offeredBeforeCursor = at - head;

    std::u16string kept;
    // What the field keeps of its text has its CP932 form; should it not,
    // nothing more fits.
    const auto startBytes = ToCp932(start);
    const auto endBytes = ToCp932(end);
    std::size_t bytes = startBytes && endBytes ? startBytes->size() + endBytes->size()
                                               : std::numeric_limits<std::size_t>::max() / 2;
    std::size_t cursorInKept = 0;
    bool refused = false;
    if (TakenWhole(offered, bytes, maxBytes)) {
        kept = offered;
        cursorInKept = offeredBeforeCursor;
    } else {
        for (std::size_t i = 0; i < offered.size();) {
            const char16_t c = offered[i];
            if (IsLineBreak(c)) {
                refused = offered.find_first_not_of(u"\r\n", i) != std::u16string_view::npos;
                break;
            }
            const std::size_t length =
                c >= 0xD800 && c <= 0xDBFF && i + 1 < offered.size() && offered[i + 1] >= 0xDC00 && offered[i + 1] <= 0xDFFF
                    ? 2
                    : 1;
            const std::u16string_view character = c == u'\t' ? std::u16string_view(u" ") : offered.substr(i, length);
            const auto encoded = IsControlCharacter(c) && c != u'\t' ? std::nullopt : ToCp932(character);
            if (!encoded) {
                refused = true;
            } else if (maxBytes > 0 && bytes + encoded->size() > static_cast<std::size_t>(maxBytes)) {
                refused = true;
                break;
            } else {
                bytes += encoded->size();
                kept += character;
                if (i < offeredBeforeCursor)
                    cursorInKept += character.size();
            }
            i += length;
        }
    }
    if (kept.empty() && !offered.empty())
        return {std::nullopt, refused};
    FieldText after;
    after.text.reserve(start.size() + kept.size() + end.size());
    after.text.append(start).append(kept).append(end);
    after.cursor = static_cast<int>(head + cursorInKept);
    return {std::move(after), refused};
}

}  // namespace platform
