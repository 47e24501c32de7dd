#pragma once

#include "platform/Native.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRect>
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

namespace platform {

// The window behind a form: a top-level widget, and inside its border the
// client area that the controls sit in.
class NativeForm : public QWidget {
public:
    NativeForm();

    // The parent of every control; control coordinates are relative to it.
    QWidget& Client() const { return *client_; }
    // Outer bounds, frame included; fitted once the frame is known.
    void SetOuterBounds(const QRect& outer);
    void SetBorderWidth(int width);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceClient();
    void FitOuterSize();

    QWidget* client_ = nullptr;
    QRect outer_;
    int borderWidth_ = 0;
    bool outerFitted_ = false;
};

// The widget behind a control; each kind of control is a widget class of its
// own (platform/qt/Controls.cpp) that is also this.
class NativeControl {
public:
    virtual ~NativeControl() = default;
    virtual QWidget& Widget() = 0;
    virtual void SetBounds(int left, int top, int width, int height);
};

// NativeApplication, NativeTimer and NativeFileDialog are defined where they
// are used (Application.cpp, Timer.cpp, Dialogs.cpp): nothing else looks
// inside them.

}  // namespace platform

// What the Qt backend offers beyond the toolkit's interface: the widgets for
// its tests, and the knobs that only make sense over Qt.
namespace platform::qt {

QWidget& Window(const TForm& form);
QWidget& Client(const TForm& form);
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
