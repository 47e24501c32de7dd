/*
 * Ties a native window to the components that belong to it. A TComponent enters its owner's list
 * on construction and leaves it on destruction; ~TForm and SetBorderWidth both work through that
 * list. Tab stops gather through SetTabOrder and reach the native window in DoCreate, just before
 * OnCreate runs. Changes in visibility are passed on to the listeners.
 */
#include "platform/Form.h"

#include "platform/Cp932.h"
#include "platform/Dispatch.h"

#include <algorithm>

TComponent::TComponent(TForm* owner) : owner_(owner)
{
    if (owner_)
        owner_->Adopt(this);
}

TComponent::~TComponent()
{
    if (owner_)
        owner_->Release(this);
}

TForm::TForm() : native_(platform::MakeNativeForm(*this))
{}

TForm::~TForm()
{
    // Last made, first gone: a component may refer to one made before it,
    // and every control goes before the window it sits in.
    while (!components_.empty())
        delete components_.back();
}

void TForm::Adopt(TComponent* component)
{
    components_.push_back(component);
}

void TForm::Release(TComponent* component)
{
    // ~TForm's loop relies on this: each delete comes through here and shortens the list. Dropping
    // the tab stop as well keeps tabOrder_ from pointing at a deleted control.
    std::erase(components_, component);
    std::erase_if(tabOrder_, [component](const TabStop& stop) { return stop.control == component; });
}

void TForm::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    native_->SetCaption(platform::FromCp932(caption_));
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    native_->SetBounds({left, top, width, height});
}

void TForm::SetBorderWidth(int width)
{
    borderWidth_ = std::max(0, width);
    for (TComponent* component : components_)
        component->ClientMoved();
}

void TForm::SetFontFace(const std::string& face, int pixelHeight)
{
    native_->SetFont(platform::FromCp932(face), pixelHeight);
}

void TForm::SetIcon(const std::string& name)
{
    native_->SetIcon(name);
}

void TForm::SetTabOrder(TComponent* control, platform::NativeControl& native, int order)
{
    // A control has one stop at a time. Setting it again moves it to the back, which matters among
    // equal orders.
    std::erase_if(tabOrder_, [control](const TabStop& stop) { return stop.control == control; });
    tabOrder_.push_back({order, control, &native});
}

void TForm::DoCreate()
{
    auto ordered = tabOrder_;
    // Stable, so equal orders stay in the sequence they were set: stops with orders 2, 0, 2 come
    // out as second, first, third.
    std::stable_sort(ordered.begin(), ordered.end(), [](const TabStop& a, const TabStop& b) { return a.order < b.order; });
    std::vector<platform::NativeControl*> controls;
    for (const TabStop& stop : ordered)
        controls.push_back(stop.native);
    native_->SetTabOrder(controls);
    platform::dispatch::Run(OnCreate);
}

void TForm::Show()
{
    native_->Show();
}

bool TForm::Seen() const
{
    return native_->Seen();
}

void TForm::AddSeenListener(SeenListener* listener)
{
    seenListeners_.push_back(listener);
}

void TForm::RemoveSeenListener(SeenListener* listener)
{
    std::erase(seenListeners_, listener);
}

void TForm::SeenMayHaveChanged(bool aboutToPaint)
{
    // Copied: a listener may come or go meanwhile (a tick's handler runs).
    const auto listeners = seenListeners_;
    // The check against the live list skips a listener removed during the loop; one added
    // meanwhile waits for the next call.
    for (SeenListener* listener : listeners)
        if (std::find(seenListeners_.begin(), seenListeners_.end(), listener) != seenListeners_.end())
            listener->SeenMayHaveChanged(aboutToPaint);
}

void TForm::Closed()
{
    native_->Hide();
    if (closed_)
        closed_();
}
