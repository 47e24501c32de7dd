#pragma once

// What the Qt backend offers beyond the toolkit's interface: the widgets
// behind the toolkit's objects, for its tests and benchmarks, and the knobs
// that only make sense over Qt.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>

class TButton;
class TControl;
class TEdit;
class TForm;
class TLabel;
class TListBox;

namespace platform::qt {

// The form's top-level widget; its controls are its children, placed in it.
QWidget& Window(const TForm& form);
QWidget& Widget(const TControl& control);
QLabel& Widget(const TLabel& label);
QPushButton& Widget(const TButton& button);
QLineEdit& Widget(const TEdit& edit);
// Its model holds the items of the list box, one row each.
QListView& Widget(const TListBox& list);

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

// A file dialog's filter as QFileDialog takes it: one entry per pair, the
// name followed by its patterns in brackets, for a dialog that hides them.
QStringList NameFilters(const QString& filter);

// Said when a display is named but cannot be opened: no server answers
// there, or it refused the connection.
std::string UnreachableDisplayProblem(const std::string& program);

}  // namespace platform::qt
