// Every backend's field keeps one (Backend.h): it is built beside the
// field's rule, below the toolkit's classes, where a backend reaches it.
#include "platform/Backend.h"

std::optional<platform::FieldText> platform::FieldKeeper::Judge(std::u16string_view proposed, int cursor) const
{
    judged_ = Judged{accepted_, std::u16string(proposed), events_.Judge(accepted_, proposed, cursor)};
    return judged_->after;
}

std::optional<platform::FieldText> platform::FieldKeeper::Changed(std::u16string_view text, int cursor)
{
    if (text == accepted_)
        return std::nullopt;
    auto after = judged_ && judged_->before == accepted_ && judged_->proposed == text
                     ? judged_->after
                     : events_.Judge(accepted_, text, cursor);
    judged_.reset();
    if (after && after->text == text) {
        accepted_ = text;
        return std::nullopt;
    }
    if (!after)
        after = FieldText{accepted_, static_cast<int>(accepted_.size())};
    accepted_ = after->text;
    return after;
}
