/*
 * Passes a control's state on to the native control it owns, converting CP932 names to UTF-16 and
 * shifting its place by the form's border.
 */
#include "platform/Control.h"

#include "platform/Cp932.h"

TControl::TControl(TForm* owner, std::unique_ptr<platform::NativeControl> native)
    : TComponent(owner), native_(std::move(native))
{}

TControl::~TControl() = default;

void TControl::SetEnabled(bool on)
{
    enabled_ = on;
    native_->SetEnabled(on);
}

void TControl::SetFocus()
{
    native_->SetFocus();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    bounds_ = {left, top, width, height};
    ClientMoved();
}

void TControl::ClientMoved()
{
    // With a border of 2, left 10 becomes 12 natively; bounds_ keeps 10, so repeated calls never
    // add the border twice.
    const int border = Owner() ? Owner()->BorderWidth() : 0;
    native_->SetBounds({bounds_.left + border, bounds_.top + border, bounds_.width, bounds_.height});
}

void TControl::SetTabOrder(int order)
{
    // Without an owner the order is dropped.
    if (Owner())
        Owner()->SetTabOrder(this, *native_, order);
}

void TControl::SetAccessibleName(const std::string& name)
{
    accessibleName_ = name;
    native_->SetAccessibleName(platform::FromCp932(name));
}

void TControl::SetAccessibleDescription(const std::string& description)
{
    native_->SetAccessibleDescription(platform::FromCp932(description));
}
