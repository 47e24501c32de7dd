#include "platform/Backend.h"

#include "platform/qt/Modal.h"
#include "platform/qt/Text.h"

#include <QMessageBox>
#include <QScreen>

namespace {

// Over the window it belongs to, yet centred on that window's screen, not on
// the window, as a box is on every backend.
class Box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (const QScreen* shown = screen()) {
            QRect place = frameGeometry();
            place.moveCenter(shown->availableGeometry().center());
            move(place.topLeft());
        }
    }
};

}  // namespace

void platform::ShowBox(NativeForm* form, std::u16string_view title, std::u16string_view text, BoxIcon icon)
{
    Box box(icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon, qt::ToQString(title),
            qt::ToQString(text), QMessageBox::Ok, qt::ModalOwner(form));
    qt::RunModal(box);
}
