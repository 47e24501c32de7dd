#pragma once

#include "platform/Backend.h"

#include <functional>

class QDialog;
class QWidget;

// Every modal box and file dialog of the layer is run through here, so that
// tests can look at the real dialog and answer it without a person.
namespace platform::qt {

// Returns the dialog's result code, as QDialog::exec() does.
using ModalRunner = std::function<int(QDialog&)>;

// An empty runner restores the real one (exec). Returns the runner in force.
ModalRunner SetModalRunner(ModalRunner runner);

int RunModal(QDialog& dialog);

// The widget a box or dialog opened for the form belongs to (ModalOwner).
QWidget* ModalOwner(NativeForm* form);

}  // namespace platform::qt
