#include "platform/qt/Accessible.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QWidget>

namespace platform::qt {

void TellNewName(QWidget& widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    if (!accessible)
        return;
    // The connection Qt's bridge opened to the accessibility bus, by the name
    // it gave it: an event names its object by the sender and a path, so it
    // must come from there. Without it (no bus, or another bridge), nothing.
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    // The object's path and the event's form, as the bridge gives them.
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(accessible));
    QDBusArgument root;
    root.beginStructure();
    root << bus.baseService() << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
    root.endStructure();
    QDBusMessage change =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    change << QStringLiteral("accessible-name") << 0 << 0
           << QVariant::fromValue(QDBusVariant(accessible->text(QAccessible::Name))) << QVariant::fromValue(root);
    bus.send(change);
}

}  // namespace platform::qt
