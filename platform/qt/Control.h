#pragma once

// Inside the Qt backend: what every control's widget does for the toolkit.

#include "platform/Backend.h"
#include "platform/qt/Native.h"
#include "platform/qt/Text.h"

#include <QWidget>

namespace platform::qt {

// The widget of the form a control is made in; none without a form.
QWidget* ParentWidget(NativeForm* form);

// A control's widget: the Qt class Widget, serving as the toolkit's
// Interface (NativeControl or one derived from it).
template <class Widget, class Interface = NativeControl>
class Control : public Widget, public Interface {
public:
    explicit Control(NativeForm* parent) : Widget(ParentWidget(parent)) {}

    void SetBounds(const Bounds& place) override { this->setGeometry(place.left, place.top, place.width, place.height); }
    void SetEnabled(bool on) override { this->setEnabled(on); }
    void SetFocus() override { this->setFocus(Qt::OtherFocusReason); }
    void SetText(std::u16string_view text) override
    {
        if constexpr (requires(Widget& widget) { widget.setText(QString()); })
            this->setText(ToQString(text));
    }
    void SetAccessibleName(std::u16string_view name) override { this->setAccessibleName(ToQString(name)); }
    void SetAccessibleDescription(std::u16string_view description) override
    {
        this->setAccessibleDescription(ToQString(description));
    }
};

}  // namespace platform::qt
