/*
 * Sends each dialog through one replaceable runner shared by the whole process, or exec() while
 * that is empty, and picks the dialog's owner.
 */
#include "platform/qt/Modal.h"

#include "platform/qt/Control.h"

#include <QApplication>
#include <QDialog>
#include <utility>

namespace platform::qt {
namespace {

ModalRunner& Runner()
{
    static ModalRunner runner;
    return runner;
}

}  // namespace

ModalRunner SetModalRunner(ModalRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

int RunModal(QDialog& dialog)
{
    return Runner() ? Runner()(dialog) : dialog.exec();
}

QWidget* ModalOwner(NativeForm* form)
{
    QWidget* window = ParentWidget(form);
    // Without a form, window is null: the check keeps isVisible() from being called on it and
    // passes false.
    return platform::ModalOwner(QApplication::activeWindow(), window, window && window->isVisible());
}

}  // namespace platform::qt
