#include "platform/Edit.h"

#include "platform/Cp932.h"
#include "platform/Exception.h"

#include <algorithm>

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
