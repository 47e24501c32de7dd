#include "platform/Backend.h"
#include "platform/qt/Accessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace platform::qt {
namespace {

// A plain top-level widget is a filler to Qt; a form is the application's
// window, which screen readers read the title of ("read title bar").
QAccessibleInterface* FormInterface(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow() || !dynamic_cast<NativeForm*>(widget))
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void InstallFormAccessible()
{
    static const bool installed = (QAccessible::installFactory(&FormInterface), true);
    (void)installed;
}

}  // namespace platform::qt
