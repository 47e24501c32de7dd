#include "tests/support/Driver.h"

#include "platform/qt/Modal.h"
#include "platform/qt/Native.h"
#include "platform/qt/Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QInputMethodEvent>
#include <QTest>

namespace driver {

namespace {

// Narrow text of what a widget shows. A character with no CP932 form (the
// replacement character a byte that did not decode is shown as) reads '?'.
std::string Narrow(const QString& text)
{
    if (auto whole = platform::qt::Encode(text))
        return *std::move(whole);
    std::string narrow;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        narrow += platform::qt::Encode(QStringView(text).mid(i, length)).value_or("?");
        i += length - 1;
    }
    return narrow;
}

}  // namespace

void Show(TForm& form)
{
    QWidget& window = platform::qt::Window(form);
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
}

void ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void Click(TButton& button)
{
    QTest::mouseClick(&platform::qt::Widget(button), Qt::LeftButton);
}

void Type(TEdit& edit, std::string_view utf8)
{
    QLineEdit& field = platform::qt::Widget(edit);
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(&field, static_cast<char>(c.unicode()));
            continue;
        }
        // A character that no plain key gives (a kana, a kanji, or a control
        // character as another program sends it) reaches the field as an
        // input method's commit.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QInputMethodEvent commit;
        commit.setCommitString(text.mid(i, length));
        QCoreApplication::sendEvent(&field, &commit);
        i += length - 1;
    }
}

void Press(TControl& control, Key key)
{
    QTest::keyClick(&platform::qt::Widget(control), key == Key::Enter ? Qt::Key_Return : Qt::Key_Escape);
}

void SelectRow(TListBox& list, int row)
{
    QListView& view = platform::qt::Widget(list);
    const QModelIndex index = view.model()->index(row, 0);
    view.scrollTo(index);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
}

bool HasFocus(const TControl& control)
{
    return QApplication::focusWidget() == &platform::qt::Widget(control);
}

std::string ShownText(const TControl& control)
{
    QWidget& widget = platform::qt::Widget(control);
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return Narrow(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return Narrow(button->text());
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget))
        return Narrow(field->text());
    return {};
}

struct ModalAnswers::Hook {
    platform::qt::ModalRunner previous;
};

ModalAnswers::ModalAnswers() : hook_(std::make_unique<Hook>())
{
    hook_->previous = platform::qt::SetModalRunner([this](QDialog& dialog) -> int {
        if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
            Shown(Box{Narrow(box->windowTitle()), Narrow(box->text()), box->icon() == QMessageBox::Critical});
            return QMessageBox::Ok;
        }
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            const auto answer = Shown(
                FileDialog{files->acceptMode() == QFileDialog::AcceptSave, Narrow(files->defaultSuffix())});
            if (!answer)
                return QDialog::Rejected;
            files->selectFile(QFile::decodeName(QByteArray::fromStdString(*answer)));
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    });
}

ModalAnswers::~ModalAnswers()
{
    platform::qt::SetModalRunner(std::move(hook_->previous));
}

std::optional<std::string> ModalAnswers::Shown(FileDialog dialog)
{
    fileDialogs_.push_back(std::move(dialog));
    if (fileAnswers_.empty())
        return std::nullopt;
    auto answer = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return answer;
}

}  // namespace driver
