/*
 * Filters a proposed text one UTF-16 unit at a time, carrying the cursor along, then tests the
 * CP932 form of the result as a whole.
 */
#include "platform/FieldRule.h"

#include "platform/Cp932.h"

#include <algorithm>

namespace platform {

std::optional<FieldText> FieldAfter(std::u16string_view proposed, int cursor, int maxBytes)
{
    FieldText after;
    after.text.reserve(proposed.size());
    const auto before = static_cast<std::size_t>(std::clamp(cursor, 0, static_cast<int>(proposed.size())));
    for (std::size_t i = 0; i < proposed.size(); ++i) {
        char16_t c = proposed[i];
        if (c == u'\t')
            c = u' ';
        else if (IsControlCharacter(c))
            continue;
        // Counts only kept units left of the old cursor: "a\nb" with cursor 2 becomes "ab" with
        // cursor 1.
        if (i < before)
            ++after.cursor;
        after.text += c;
    }
    const auto bytes = ToCp932(after.text);
    if (!bytes || (maxBytes > 0 && bytes->size() > static_cast<std::size_t>(maxBytes)))
        return std::nullopt;
    return after;
}

}  // namespace platform
