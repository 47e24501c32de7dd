#include "platform/Backend.h"

#include "platform/qt/Control.h"
#include "platform/qt/Native.h"

#include <QPushButton>

namespace platform::qt {
namespace {

class ButtonWidget : public Control<QPushButton> {
public:
    ButtonWidget(NativeForm* parent, ButtonEvents& events) : Control(parent)
    {
        // No button is a default button: Enter and Escape start nothing.
        setAutoDefault(false);
        connect(this, &QPushButton::clicked, this, [&events] { events.Clicked(); });
    }
};

}  // namespace

}  // namespace platform::qt

std::unique_ptr<platform::NativeControl> platform::MakeNativeButton(NativeForm* parent, ButtonEvents& events)
{
    return std::make_unique<qt::ButtonWidget>(parent, events);
}
