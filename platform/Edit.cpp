/*
 * Keeps a one-line field within the rule of FieldAfter. A proposed text goes through Changed to
 * Judge, and the outcome is kept in accepted_, which a later refusal restores. Text and SetText
 * convert between CP932 and the native field's own text.
 */
#include "platform/Edit.h"

#include "platform/Cp932.h"
#include "platform/Exception.h"

#include <algorithm>

std::optional<platform::FieldText> platform::FieldKeeper::Changed(std::u16string_view text, int cursor)
{
    if (text == accepted_)
        return std::nullopt;
    auto after = events_.Judge(text, cursor);
    // Nothing is written back for a text the rule leaves as it is.
    if (after && after->text == text) {
        accepted_ = text;
        return std::nullopt;
    }
    // A refusal brings back the last accepted text, with the cursor at its end.
    if (!after)
        after = FieldText{accepted_, static_cast<int>(accepted_.size())};
    accepted_ = after->text;
    return after;
}

TEdit::TEdit(TForm* owner)
    : TControl(owner, platform::MakeNativeEdit(ParentOf(owner), *this))
{}

std::optional<platform::FieldText> TEdit::Judge(std::u16string_view proposed, int cursor) const
{
    return platform::FieldAfter(proposed, cursor, maxBytes_);
}

std::string TEdit::Text() const
{
    auto bytes = platform::ToCp932(Field().Text());
    if (!bytes)
        throw Exception("the field holds text with no CP932 form");
    return *std::move(bytes);
}

void TEdit::SetText(const std::string& text)
{
    Field().SetText(platform::FromCp932(text));
}

void TEdit::Clear()
{
    Field().Clear();
}

void TEdit::SetMaxLength(int bytes)
{
    maxBytes_ = std::max(0, bytes);
}
