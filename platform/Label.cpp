#include "platform/Label.h"

#include "platform/Cp932.h"
#include "platform/Dispatch.h"

TLabel::TLabel(TForm* owner)
    : TControl(owner, platform::MakeNativeLabel(ParentOf(owner), *this))
{}

std::u16string TLabel::SpokenName() const
{
    if (!AccessibleName().empty())
        return platform::FromCp932(AccessibleName());
    // A screen reader reads whenever it likes.
    platform::dispatch::CatchUp();
    return platform::FromCp932(caption_);
}

void TLabel::CatchUp()
{
    platform::dispatch::CatchUp();
}

void TLabel::SetCaption(std::string caption)
{
    if (caption == caption_)
        return;
    caption_ = std::move(caption);
    Native().SetText(platform::FromCp932(caption_));
    if (autoSize_)
        Fit();
}

void TLabel::SetAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        Fit();
}

void TLabel::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    if (autoSize_)
        Fit();
}

void TLabel::SetFocusControl(TControl* control)
{
    Label().SetFocusControl(control ? &control->Native() : nullptr);
}

void TLabel::Fit()
{
    const platform::Bounds text = Label().TextSize();
    const platform::Bounds& now = Bounds();
    if (text.width != now.width || text.height != now.height)
        TControl::SetBounds(now.left, now.top, text.width, text.height);
}
