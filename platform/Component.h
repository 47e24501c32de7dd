#pragma once

#include "platform/ToolkitOnly.h"

class TForm;

// Something a form owns: a control, a timer, a dialog. Made with new and the
// form as owner, it lives until the form goes; one that goes first (a test's
// object on the stack, say) leaves the form's list as it goes. Its making and
// going are the form's own bookkeeping, and are defined with the form
// (Form.cpp): in a file of their own they would include the form that
// includes them.
class TComponent {
public:
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TForm* Owner() const { return owner_; }

    // The owner's client area has moved inside its window (a new border):
    // a control takes its place again.
    virtual void ClientMoved() {}

protected:
    explicit TComponent(TForm* owner);

private:
    TForm* owner_;
};
