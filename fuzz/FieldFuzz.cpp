// Any text offered to the name field, by any way a user or an assistive
// technology has, then added as records: the field holds one line of at most
// twenty CP932 bytes, every record is one line, and the list comes back from
// its file exactly as it was saved.
//
// An input is a run of steps: one byte for the way, one for the length, then
// that many UTF-16 units (two bytes each; for SetText, that many bytes).

#include "platform/Application.h"
#include "platform/Cp932.h"
#include "platform/FieldRule.h"
#include "platform/qt/Modal.h"
#include "tests/support/qt/Native.h"
#include "app/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct World {
    // In memory where the system has it: every save syncs its file.
    QTemporaryDir dir{QFileInfo::exists(QStringLiteral("/dev/shm"))
                          ? QStringLiteral("/dev/shm/fuzz_field-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/fuzz_field-XXXXXX")};
    std::string file;
    std::unique_ptr<TApplication> application;
};

World* g_world = nullptr;

std::u16string_view Wide(const QString& text)
{
    return {QStringView(text).utf16(), static_cast<size_t>(text.size())};
}

// The field's rule itself: what it gives is one line of at most twenty
// bytes, with the cursor inside it, and given again it stays as it is.
void CheckRule(const QString& text, int cursor)
{
    const auto after = platform::FieldAfter(u"", Wide(text), cursor, 20).after;
    if (!after)
        return;
    Require(after->cursor >= 0 && after->cursor <= static_cast<int>(after->text.size()));
    for (char16_t c : after->text)
        Require(c >= 0x20 && c != 0x7F);
    const auto bytes = platform::ToCp932(after->text);
    Require(bytes && bytes->size() <= 20);
    const auto again = platform::FieldAfter(u"", after->text, after->cursor, 20);
    Require(again.after && again.after->text == after->text && again.after->cursor == after->cursor
            && !again.refused);
}

// Every way text reaches the field but typing, as a user or an assistive
// technology brings it, each offering the whole text at once.
enum Way { Paste, Drop, InputMethod, AssistiveSetText, AssistiveInsertText, SetText, MoveCursor, kWays };

void Offer(TEdit* edit, std::uint8_t way, const QString& text, std::string_view bytes)
{
    QLineEdit& field = platform::qt::Widget(*edit);
    switch (way % kWays) {
    case Paste:
        QApplication::clipboard()->setText(text);
        field.paste();
        return;
    case Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint at = field.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &drop);
        return;
    }
    case InputMethod: {
        QInputMethodEvent preedit(QStringLiteral("よみ"), {});
        QApplication::sendEvent(&field, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(&field, &commit);
        return;
    }
    case AssistiveSetText:
        QAccessible::queryAccessibleInterface(&field)->setText(QAccessible::Value, text);
        return;
    case AssistiveInsertText:
        QAccessible::queryAccessibleInterface(&field)->editableTextInterface()->insertText(field.cursorPosition(),
                                                                                          text);
        return;
    case SetText:
        edit->SetText(std::string(bytes));
        return;
    default:
        field.setCursorPosition(static_cast<int>(bytes.size()) % (field.text().size() + 1));
        return;
    }
}

void CheckField(const TEdit* edit)
{
    const QString text = platform::qt::Widget(*edit).text();
    for (QChar c : text)
        Require(c.unicode() >= 0x20 && c.unicode() != 0x7F);
    const auto bytes = platform::ToCp932(Wide(text));
    Require(bytes && bytes->size() <= 20);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    g_world = new World;
    g_world->file = g_world->dir.filePath("records.txt").toStdString();
    g_world->application = std::make_unique<TApplication>(*argc, *argv);
    Application->Initialize();
    Application->SetTitle("Ketralune");
    Application->CreateForm(Form1);
    // Every Message is answered with OK.
    platform::qt::SetModalRunner([](QDialog&) { return int(QDialog::Accepted); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TForm1* form = Form1;
    form->Button9Click();
    form->Edit1->SetText("");

    size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t way = data[at];
        const size_t units = data[at + 1];
        at += 2;
        if (way % 8 == 7) {
            form->Button3Click();
            continue;
        }
        const size_t taken = std::min(units * 2, size - at);
        const std::string_view bytes(reinterpret_cast<const char*>(data + at), std::min(units, size - at));
        QString text(static_cast<qsizetype>(taken / 2), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(static_cast<char16_t>(data[at + 2 * i] | data[at + 2 * i + 1] << 8));
        at += taken;
        CheckRule(text, static_cast<int>(units));
        Offer(form->Edit1, way, text, bytes);
        CheckField(form->Edit1);
    }
    form->Button3Click();

    const std::vector<std::string> records = form->ListBox1->Items().Lines();
    for (const auto& record : records)
        Require(record.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
    form->ListBox1->Items().SaveToFile(g_world->file);
    form->ListBox1->Items().Clear();
    form->ListBox1->Items().LoadFromFile(g_world->file);
    Require(form->ListBox1->Items().Lines() == records);
    return 0;
}
