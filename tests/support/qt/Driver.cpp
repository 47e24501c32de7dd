// The window driver over Qt: real key, mouse, input-method, clipboard, drop
// and accessibility events to the real widgets. Boxes and file dialogs are
// the real ones, answered where the backend runs them
// (platform::qt::SetModalRunner).
#include "tests/support/Driver.h"

#include "platform/Cp932.h"
#include "platform/qt/Modal.h"
#include "tests/support/qt/Native.h"
#include "tests/support/qt/Widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QWindow>

#include <thread>

namespace driver {

namespace {

QString FromUtf16(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Narrow text of what a widget shows; a character with no CP932 form (such
// as the replacement character a byte that did not decode shows as) reads '?'.
std::string Narrow(const QString& text)
{
    const std::u16string_view wide(QStringView(text).utf16(), static_cast<size_t>(text.size()));
    if (auto whole = platform::ToCp932(wide))
        return *std::move(whole);
    std::string narrow;
    for (size_t i = 0; i < wide.size(); ++i) {
        const size_t length = QChar::isHighSurrogate(wide[i]) && i + 1 < wide.size() ? 2 : 1;
        narrow += platform::ToCp932(wide.substr(i, length)).value_or("?");
        i += length - 1;
    }
    return narrow;
}

QWidget& WindowOf(const TForm& form)
{
    return platform::qt::Window(form);
}

bool Exposed(QWidget& window)
{
    return window.windowHandle() && window.windowHandle()->isExposed();
}

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void InputMethodCommit(QWidget& widget, const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(&widget, &commit);
}

}  // namespace

void Show(TForm& form)
{
    QWidget& window = WindowOf(form);
    window.show();
    window.activateWindow();
    if (!OnWayland()) {
        (void)QTest::qWaitForWindowActive(&window);
        return;
    }
    // Wayland lets no program activate a window of its own, and a headless
    // compositor (no seat) gives none the keyboard: the window is taken as
    // active, as the user's click on it would make it.
    (void)QTest::qWaitForWindowExposed(&window);
    QApplication::setActiveWindow(&window);
}

void Hide(TForm& form)
{
    QWidget& window = WindowOf(form);
    window.hide();
    (void)WaitFor([&] { return !Exposed(window); });
    // What the window posted itself about it has run too.
    ProcessEvents();
}

void Minimize(TForm& form)
{
    QWidget& window = WindowOf(form);
    window.showMinimized();
    (void)WaitFor([&] { return !Exposed(window) || window.isMinimized(); });
    ProcessEvents();
}

void Restore(TForm& form)
{
    QWidget& window = WindowOf(form);
    window.showNormal();
    (void)WaitFor([&] { return Exposed(window) && !window.isMinimized(); });
    ProcessEvents();
}

bool Visible(const TForm& form)
{
    QWidget& window = WindowOf(form);
    return window.isVisible() && !window.isMinimized();
}

std::string ShownTitle(const TForm& form)
{
    return Narrow(WindowOf(form).windowTitle());
}

platform::Bounds ShownPlace(const TForm& form)
{
    const QRect place = WindowOf(form).frameGeometry();
    return {place.x(), place.y(), place.width(), place.height()};
}

Size ClientSize(const TForm& form)
{
    const QSize size = WindowOf(form).size();
    return {size.width(), size.height()};
}

std::string OutOfReach(Reach what)
{
    if (!OnWayland())
        return {};
    switch (what) {
    case Reach::PlaceWindow:
        return "on Wayland the compositor places windows";
    case Reach::RestoreMinimized:
        return "on Wayland only the compositor brings back a minimised window";
    case Reach::Clipboard: {
        // Whatever the clipboard is given it holds, where there is one.
        static const bool held = [] {
            QApplication::clipboard()->setText(QStringLiteral("clipboard?"));
            return QApplication::clipboard()->text() == QStringLiteral("clipboard?");
        }();
        return held ? std::string() : "this Wayland compositor has no seat, and so no clipboard";
    }
    }
    return {};
}

void Resize(TForm& form, int width, int height)
{
    QWidget& window = WindowOf(form);
    window.resize(width, height);
    (void)WaitFor([&] { return window.size() == QSize(width, height); });
    // Whatever layout the new size asked for has run too.
    ProcessEvents();
}

void Close(TForm& form)
{
    WindowOf(form).close();
    ProcessEvents();
}

void ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return QTest::qWaitFor(condition, static_cast<int>(timeout.count()));
}

void BlockEventLoop(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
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
        // A character no plain key gives (a kana, a kanji, or a control
        // character as another program sends it) comes as an input method's
        // commit.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        InputMethodCommit(field, text.mid(i, length));
        i += length - 1;
    }
}

void Press(TControl& control, Key key)
{
    QWidget& widget = platform::qt::Widget(control);
    switch (key) {
    case Key::Enter:
        QTest::keyClick(&widget, Qt::Key_Return);
        QTest::keyClick(&widget, Qt::Key_Enter, Qt::KeypadModifier);
        return;
    case Key::Escape:
        QTest::keyClick(&widget, Qt::Key_Escape);
        return;
    case Key::Space:
        QTest::keyClick(&widget, Qt::Key_Space);
        return;
    case Key::Tab:
        QTest::keyClick(&widget, Qt::Key_Tab);
        return;
    case Key::BackTab:
        QTest::keyClick(&widget, Qt::Key_Backtab, Qt::ShiftModifier);
        return;
    case Key::Backspace:
        QTest::keyClick(&widget, Qt::Key_Backspace);
        return;
    case Key::Undo:
        QTest::keyClick(&widget, Qt::Key_Z, Qt::ControlModifier);
        return;
    }
}

void SelectText(TEdit& edit, int start, int end)
{
    QLineEdit& field = platform::qt::Widget(edit);
    if (start == end)
        field.setCursorPosition(start);
    else
        field.setSelection(start, end - start);
}

std::pair<int, int> Selection(const TEdit& edit)
{
    const QLineEdit& field = platform::qt::Widget(edit);
    if (!field.hasSelectedText())
        return {field.cursorPosition(), field.cursorPosition()};
    return {field.selectionStart(), field.selectionEnd()};
}

const std::vector<InputWay>& InputWays()
{
    static const std::vector<InputWay> ways = {
        {"paste", true,
         [](TEdit& edit, const std::u16string& text) {
             QApplication::clipboard()->setText(FromUtf16(text));
             platform::qt::Widget(edit).paste();
         },
         [](const std::u16string&) { return OutOfReach(Reach::Clipboard).empty(); }},
        {"drop", true,
         [](TEdit& edit, const std::u16string& text) {
             QLineEdit& field = platform::qt::Widget(edit);
             QMimeData data;
             data.setText(FromUtf16(text));
             // Where the cursor is: a drop lands where it is let go.
             const QPoint at = field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
             QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&field, &enter);
             QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&field, &drop);
         },
         {}},
        {"input method", true,
         [](TEdit& edit, const std::u16string& text) {
             QLineEdit& field = platform::qt::Widget(edit);
             // The reading while it is composed, then the converted text.
             QInputMethodEvent preedit(QStringLiteral("よみ"), {});
             QApplication::sendEvent(&field, &preedit);
             InputMethodCommit(field, FromUtf16(text));
         },
         {}},
        {"assistive technology: replace the text", true,
         [](TEdit& edit, const std::u16string& text) {
             QLineEdit& field = platform::qt::Widget(edit);
             const QString whole = field.text().left(field.cursorPosition()) + FromUtf16(text)
                                   + field.text().mid(field.cursorPosition());
             QAccessible::queryAccessibleInterface(&field)->setText(QAccessible::Value, whole);
         },
         {}, false},
        {"assistive technology: insert", true,
         [](TEdit& edit, const std::u16string& text) {
             QLineEdit& field = platform::qt::Widget(edit);
             QAccessible::queryAccessibleInterface(&field)->editableTextInterface()->insertText(field.cursorPosition(),
                                                                                               FromUtf16(text));
         },
         {}, false},
    };
    return ways;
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
    if (const auto* view = qobject_cast<const QListView*>(&widget)) {
        QStringList rows;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            rows << view->model()->index(row, 0).data(Qt::DisplayRole).toString();
        return Narrow(rows.join(u'\n'));
    }
    return {};
}

std::string AccessibleName(const TControl& control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&platform::qt::Widget(control));
    return accessible ? Narrow(accessible->text(QAccessible::Name)) : std::string();
}

std::string AccessibleDescription(const TControl& control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&platform::qt::Widget(control));
    return accessible ? Narrow(accessible->text(QAccessible::Description)) : std::string();
}

Font ShownFont(const TControl& control)
{
    const QFont font = platform::qt::Widget(control).font();
    return {Narrow(font.family()), font.pixelSize()};
}

platform::Bounds ShownPlace(const TControl& control)
{
    const QRect place = platform::qt::Widget(control).geometry();
    return {place.x(), place.y(), place.width(), place.height()};
}

struct ModalAnswers::Hook {
    platform::qt::ModalRunner previous;
};

namespace {

// The title of the window a box or dialog belongs to.
std::string OwnerTitle(const QDialog& dialog)
{
    return dialog.parentWidget() ? Narrow(dialog.parentWidget()->window()->windowTitle()) : std::string();
}

ModalAnswers::Box ReadBox(const QMessageBox& box)
{
    return {Narrow(box.windowTitle()), Narrow(box.text()), box.icon() == QMessageBox::Critical,
            box.standardButtons() == QMessageBox::Ok, OwnerTitle(box)};
}

// What the user reads of each filter is only in the dialog's choice of
// types: nameFilters() gives them with the hidden patterns. The choice is
// the box whose entries begin those filters, whatever it is named.
std::vector<std::string> FilterNames(const QFileDialog& dialog)
{
    const QStringList filters = dialog.nameFilters();
    for (const QComboBox* types : dialog.findChildren<QComboBox*>()) {
        std::vector<std::string> names;
        bool begins = types->count() == filters.size();
        for (int i = 0; begins && i < types->count(); ++i) {
            begins = filters[i].startsWith(types->itemText(i));
            names.push_back(Narrow(types->itemText(i)));
        }
        if (begins)
            return names;
    }
    return {};
}

// The names the dialog lists in its folder, whatever its views are named
// (the dialog has no public word for them); the places beside the folder
// have a view of their own, with no folder as its root.
std::vector<std::string> Listed(const QFileDialog& dialog)
{
    QStringList names;
    for (const QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
        if (view->rootIndex().isValid())
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    names.removeDuplicates();
    std::vector<std::string> listed;
    for (const QString& name : names)
        listed.push_back(Narrow(name));
    return listed;
}

// The real dialog at work, as its user works it. The folder is read in the
// background: what it lists is read once its model says the folder is in,
// and has sorted and filtered it (on a turn of the event loop of its own).
int AnswerInDialog(QFileDialog& dialog, const QString& path, std::size_t filter, std::vector<std::string>& listed)
{
    const QFileInfo file(path);
    bool read = false;
    const QObject whileAnswering;
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &whileAnswering, [&](const QString& folder) {
            read = read || QFileInfo(folder) == QFileInfo(file.absolutePath());
        });
    dialog.selectNameFilter(dialog.nameFilters().value(static_cast<qsizetype>(filter)));
    dialog.setDirectory(file.absolutePath());
    // Given before the dialog shows: once its name field has the focus, the
    // dialog leaves that field to the keyboard.
    dialog.selectFile(file.fileName());
    dialog.show();
    (void)QTest::qWaitForWindowExposed(&dialog);
    (void)WaitFor([&] { return read; });
    (void)testing_support::WaitForPostedEvents();
    listed = Listed(dialog);
    static_cast<QDialog&>(dialog).accept();  // as its OK button does
    return dialog.result();
}

}  // namespace

void ModalAnswers::AnswerFileInDialog(std::string path, std::size_t filter)
{
    fileAnswers_.push_back({std::move(path), filter});
}

ModalAnswers::ModalAnswers() : hook_(std::make_unique<Hook>())
{
    hook_->previous = platform::qt::SetModalRunner([this](QDialog& dialog) -> int {
        if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
            Shown(ReadBox(*box));
            return QMessageBox::Ok;
        }
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            const FileAnswer answer = Shown(FileDialog{files->acceptMode() == QFileDialog::AcceptSave,
                                                       Narrow(files->defaultSuffix()), FilterNames(*files),
                                                       files->fileMode() == QFileDialog::ExistingFile,
                                                       !files->testOption(QFileDialog::DontConfirmOverwrite),
                                                       OwnerTitle(*files),
                                                       {}});
            if (!answer.fileName)
                return QDialog::Rejected;
            const QString name = QFile::decodeName(QByteArray::fromStdString(*answer.fileName));
            if (answer.inDialogUnder)
                return AnswerInDialog(*files, name, *answer.inDialogUnder, fileDialogs_.back().listed);
            files->selectFile(name);
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    });
}

ModalAnswers::~ModalAnswers()
{
    platform::qt::SetModalRunner(std::move(hook_->previous));
}

}  // namespace driver

namespace driver {

std::optional<std::string> TextAtNextPaint(TControl& control, const std::function<void()>& action)
{
    struct FirstPaint : QObject {
        std::optional<std::string> text;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !text)
                text = ShownText(*control);
            return false;
        }
        const TControl* control = nullptr;
    } firstPaint;
    firstPaint.control = &control;
    QWidget& widget = platform::qt::Widget(control);
    widget.installEventFilter(&firstPaint);
    action();
    (void)WaitFor([&] { return firstPaint.text.has_value(); });
    widget.removeEventFilter(&firstPaint);
    return firstPaint.text;
}

}  // namespace driver
