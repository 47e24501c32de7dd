#include "platform/Button.h"

#include "platform/qt/Control.h"
#include "platform/qt/Native.h"

#include <QPushButton>

namespace platform::qt {
namespace {

class ButtonWidget : public Control<QPushButton> {
public:
    ButtonWidget(NativeForm* parent, std::function<void()> clicked) : Control(parent)
    {
        // No button is a default button: Enter and Escape start nothing.
        setAutoDefault(false);
        connect(this, &QPushButton::clicked, this, std::move(clicked));
    }
};

}  // namespace

QPushButton& Widget(const TButton& button)
{
    return static_cast<ButtonWidget&>(button.Native());
}

}  // namespace platform::qt

std::unique_ptr<platform::NativeControl> platform::MakeNativeButton(NativeForm* parent, std::function<void()> clicked)
{
    return std::make_unique<qt::ButtonWidget>(parent, std::move(clicked));
}
