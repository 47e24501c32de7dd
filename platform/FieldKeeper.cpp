// Every backend's field keeps one (Backend.h): it is built beside the
// field's rule, below the toolkit's classes, where a backend reaches it.
#include "platform/Backend.h"

std::optional<platform::FieldText> platform::FieldKeeper::Changed(std::u16string_view text, int cursor)
{
    if (text == accepted_)
        return std::nullopt;
    auto after = events_.Judge(text, cursor);
    if (after && after->text == text) {
        accepted_ = text;
        return std::nullopt;
    }
    if (!after)
        after = FieldText{accepted_, static_cast<int>(accepted_.size())};
    accepted_ = after->text;
    return after;
}
