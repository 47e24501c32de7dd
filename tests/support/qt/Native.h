#pragma once

// The widgets behind the toolkit's objects, for the tests and benchmarks of
// what only the Qt backend has. The backend knows its native objects alone;
// the toolkit's objects lead to them here.

#include "platform/Button.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/qt/Native.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace platform::qt {

inline QWidget& Window(const TForm& form)
{
    return WindowOf(form.Native());
}

inline QWidget& Widget(const TControl& control)
{
    return WidgetOf(control.Native());
}

inline QLabel& Widget(const TLabel& label)
{
    return static_cast<QLabel&>(WidgetOf(label.Native()));
}

inline QPushButton& Widget(const TButton& button)
{
    return static_cast<QPushButton&>(WidgetOf(button.Native()));
}

inline QLineEdit& Widget(const TEdit& edit)
{
    return static_cast<QLineEdit&>(WidgetOf(edit.Native()));
}

// Its model holds the items of the list box, one row each.
inline QListView& Widget(const TListBox& list)
{
    return static_cast<QListView&>(WidgetOf(list.Native()));
}

}  // namespace platform::qt
