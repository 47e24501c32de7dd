/*
 * Turns the system button's click notification, which its form hands back to OnCommand, into a
 * call on the caller's ButtonEvents.
 */
#include "platform/Backend.h"

#include "platform/win32/Control.h"

namespace platform::win32 {
namespace {

// BS_PUSHBUTTON, never BS_DEFPUSHBUTTON: no button is a default button.
class Button : public Control<> {
public:
    // Without WS_TABSTOP, GetNextDlgTabItem would pass the button over on Tab.
    Button(NativeForm* parent, ButtonEvents& events)
        : Control(parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON), events_(events)
    {}

    void OnCommand(UINT code) override
    {
        if (code == BN_CLICKED)
            events_.Clicked();
    }

private:
    // Not owned: must outlive the button.
    ButtonEvents& events_;
};

}  // namespace
}  // namespace platform::win32

std::unique_ptr<platform::NativeControl> platform::MakeNativeButton(NativeForm* parent, ButtonEvents& events)
{
    return std::make_unique<win32::Button>(parent, events);
}
