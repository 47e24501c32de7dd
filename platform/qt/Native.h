#pragma once

// What the Qt backend offers beyond the toolkit's interface: the widgets
// behind its native objects, for its tests and benchmarks (which reach them
// from the toolkit's objects through tests/support/qt/Native.h), and the
// knobs that only make sense over Qt.

#include "platform/Backend.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>

namespace platform::qt {

// The form's top-level widget; its controls are its children, placed in it.
QWidget& WindowOf(const NativeForm& form);
// The widget behind any control: a QLabel, QPushButton, QLineEdit, or a
// QListView whose model holds the list box's rows, one each.
QWidget& WidgetOf(const NativeControl& native);

// The resource an icon the program was built with is kept under
// (":/ketralune.png" for "ketralune").
QString IconResource(const std::string& name);

// What paces the ticks of intervals shorter than a frame. Screen: a timer at
// the screen's refresh rate. Window: the window's own frame clock
// (QWindow::requestUpdate), on platforms where it follows the display.
// Automatic picks Window where the platform is known to pace update requests
// by the display and Screen elsewhere (on X11 an update request is answered
// after a fixed 5 ms, which is not a frame).
enum class Pacing { Automatic, Screen, Window };
void SetPacing(Pacing pacing);

// A file dialog's filters as QFileDialog takes them: one entry each, the
// name followed by its patterns in brackets, for a dialog that hides them.
QStringList NameFilters(const std::vector<FileFilter>& filters);

// Said when a display is named but cannot be opened: no server answers
// there, or it refused the connection.
std::string UnreachableDisplayProblem(const std::string& program);

}  // namespace platform::qt
