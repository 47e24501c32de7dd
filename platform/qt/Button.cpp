#include "platform/Backend.h"

#include "platform/qt/Accessible.h"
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
        // Holds events by reference, so it must outlive the widget's last click; the connection
        // ends with the widget.
        connect(this, &QPushButton::clicked, this, [&events] { events.Clicked(); });
    }

    // A new caption is the button's new name: start becomes stop under the
    // user's finger, and a screen reader says so.
    void SetText(std::u16string_view text) override
    {
        const QString caption = ToQString(text);
        if (caption == this->text())
            return;
        setText(caption);
        TellNewName(*this);
    }
};

}  // namespace

}  // namespace platform::qt

std::unique_ptr<platform::NativeControl> platform::MakeNativeButton(NativeForm* parent, ButtonEvents& events)
{
    return std::make_unique<qt::ButtonWidget>(parent, events);
}
