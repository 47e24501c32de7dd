/*
 * Pairs the form's Adopt at construction with Release at destruction; a null owner skips both.
 */
#include "platform/Component.h"

#include "platform/Form.h"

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
