#include "platform/Edit.h"

#include "platform/Beep.h"
#include "platform/Cp932.h"
#include "platform/Exception.h"

#include <algorithm>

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

TEdit::TEdit(TForm* owner)
    : TControl(owner, platform::MakeNativeEdit(ParentOf(owner), *this))
{}

std::optional<platform::FieldText> TEdit::Judge(std::u16string_view before, std::u16string_view proposed,
                                                int cursor) const
{
    auto verdict = platform::FieldAfter(before, proposed, cursor, maxBytes_);
    // The program's own text is no user's doing to warn of.
    if (verdict.refused && !settingText_)
        platform::Beep();
    return std::move(verdict.after);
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
    settingText_ = true;
    Field().SetText(platform::FromCp932(text));
    settingText_ = false;
}

void TEdit::Clear()
{
    Field().Clear();
}

void TEdit::SetMaxLength(int bytes)
{
    maxBytes_ = std::max(0, bytes);
}
