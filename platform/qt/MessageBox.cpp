#include "platform/MessageBox.h"

#include "platform/qt/Modal.h"
#include "platform/qt/Text.h"

#include <QMessageBox>

// Centred on the screen, as a box with no parent is.
void platform::ShowBox(NativeForm*, std::u16string_view title, std::u16string_view text, BoxIcon icon)
{
    QMessageBox box(icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon, qt::ToQString(title),
                    qt::ToQString(text), QMessageBox::Ok);
    qt::RunModal(box);
}
