/*
 * Ties a native push button's presses to OnClick and its caption to CP932 text.
 */
#include "platform/Button.h"

#include "platform/Cp932.h"
#include "platform/Dispatch.h"

// ButtonEvents is the first base, so it outlives the native button TControl owns.
TButton::TButton(TForm* owner)
    : TControl(owner, platform::MakeNativeButton(ParentOf(owner), *this))
{}

void TButton::Clicked()
{
    platform::dispatch::RunInput(OnClick);
}

void TButton::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    Native().SetText(platform::FromCp932(caption_));
}
