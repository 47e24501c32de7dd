#pragma once

#include "platform/ToolkitOnly.h"

#include "platform/Component.h"
#include "platform/Form.h"

#include <memory>
#include <string>
#include <string_view>

// What every control has: an owning form, a place in its client area, and
// the focus and enabled state. Texts are narrow (CP932) text.
class TControl : public TComponent {
public:
    ~TControl() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    void SetFocus();
    // Left, top, width and height in the owner's client area, inside its border.
    const platform::Bounds& Bounds() const { return bounds_; }
    virtual void SetBounds(int left, int top, int width, int height);
    // Keyboard focus visits the form's controls in ascending order.
    void SetTabOrder(int order);
    // What a screen reader calls it, where its kind does not say (empty).
    const std::string& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(const std::string& name);
    void SetAccessibleDescription(const std::string& description);

    void ClientMoved() override;

    // For the backend and its tests.
    platform::NativeControl& Native() const { return *native_; }

protected:
    TControl(TForm* owner, std::unique_ptr<platform::NativeControl> native);
    // The window a control of this owner is made in: none without an owner.
    static platform::NativeForm* ParentOf(TForm* owner) { return owner ? &owner->Native() : nullptr; }

private:
    std::unique_ptr<platform::NativeControl> native_;
    platform::Bounds bounds_;
    bool enabled_ = true;
    std::string accessibleName_;
};
