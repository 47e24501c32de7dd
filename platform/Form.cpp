#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Controls.h"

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

void TForm::Adopt(TComponent* component)
{
    components_.push_back(component);
}

void TForm::Release(TComponent* component)
{
    std::erase(components_, component);
    std::erase_if(tabOrder_, [component](const auto& entry) { return entry.second == component; });
}

void TForm::DestroyComponents()
{
    // Last made, first gone: a control may refer to one made before it.
    while (!components_.empty())
        delete components_.back();
}

void TForm::SetTabOrder(TControl* control, int order)
{
    tabOrder_.emplace_back(order, control);
}

void TForm::DoCreate()
{
    auto ordered = tabOrder_;
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TControl*> controls;
    for (const auto& entry : ordered)
        controls.push_back(entry.second);
    ApplyTabOrder(controls);
    if (Application)
        Application->Dispatch(OnCreate);
    else if (OnCreate)
        OnCreate();
}
