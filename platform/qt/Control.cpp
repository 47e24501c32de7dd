#include "platform/qt/Control.h"

#include "platform/qt/Native.h"

namespace platform::qt {

QWidget& WidgetOf(const NativeControl& native)
{
    // Every control of this backend is a widget as well (Control<>).
    return dynamic_cast<QWidget&>(const_cast<NativeControl&>(native));
}

}  // namespace platform::qt
