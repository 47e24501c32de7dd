#include "platform/qt/Control.h"

#include "platform/qt/Native.h"

namespace platform::qt {

QWidget& WidgetOf(const NativeControl& native)
{
    // Every control of this backend is a widget as well (Control<>).
    return dynamic_cast<QWidget&>(const_cast<NativeControl&>(native));
}

QWidget& Widget(const TControl& control)
{
    return WidgetOf(control.Native());
}

}  // namespace platform::qt
