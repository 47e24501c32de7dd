#pragma once

// Inside the Qt backend: what its controls tell screen readers beyond what
// Qt's widgets tell them.

#include <QAccessible>
#include <QString>

class QWidget;

namespace platform::qt {

// Tells screen readers on Linux the new name of the control, with the name
// itself. Qt 6.4's AT-SPI bridge sends a name change with a reference to the
// object where the new name belongs, and Orca drops it: a button's new
// caption under the focus was never said.
void TellNewName(QWidget& widget);

// The top-level window of a form as a screen reader sees it: a frame, called
// by its title.
void InstallFormAccessible();

}  // namespace platform::qt
