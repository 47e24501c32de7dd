#include "platform/Edit.h"

#include "platform/Beep.h"
#include "platform/Cp932.h"
#include "platform/Exception.h"

#include <algorithm>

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
