#include "platform/Button.h"

#include "platform/win32/Control.h"

namespace platform::win32 {
namespace {

// BS_PUSHBUTTON, never BS_DEFPUSHBUTTON: no button is a default button.
class Button : public Control<> {
public:
    Button(NativeForm* parent, std::function<void()> clicked)
        : Control(parent, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON), clicked_(std::move(clicked))
    {}

    void OnCommand(UINT code) override
    {
        if (code == BN_CLICKED && clicked_)
            clicked_();
    }

private:
    std::function<void()> clicked_;
};

}  // namespace
}  // namespace platform::win32

std::unique_ptr<platform::NativeControl> platform::MakeNativeButton(NativeForm* parent, std::function<void()> clicked)
{
    return std::make_unique<win32::Button>(parent, std::move(clicked));
}
