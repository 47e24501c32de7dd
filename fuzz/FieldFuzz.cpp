// Any text offered to the name field, by any way a user or an assistive
// technology has, then added as records: the field holds one line of at most
// twenty CP932 bytes, every record is one line, and the list comes back from
// its file exactly as it was saved.
//
// An input is a run of steps: one byte for the way, one for the length, then
// that many UTF-16 units (two bytes each; for SetText, that many bytes).

#include "platform/Application.h"
#include "platform/Cp932.h"
#include "platform/qt/Modal.h"
#include "platform/qt/Native.h"
#include "platform/qt/Text.h"
#include "tests/support/TextInput.h"
#include "app/Unit1.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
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

void Offer(TEdit* edit, std::uint8_t way, const QString& text, std::string_view bytes)
{
    const auto& ways = testing_support::kTextWays;
    const size_t count = std::size(ways);
    QLineEdit& field = platform::qt::Widget(*edit);
    if (way % (count + 2) < count)
        testing_support::Offer(&field, ways[way % (count + 2)], text);
    else if (way % (count + 2) == count)
        edit->SetText(std::string(bytes));
    else
        field.setCursorPosition(static_cast<int>(bytes.size()) % (field.text().size() + 1));
}

void CheckField(const TEdit* edit)
{
    const QString text = platform::qt::Widget(*edit).text();
    for (QChar c : text)
        Require(c.unicode() >= 0x20 && c.unicode() != 0x7F);
    const auto bytes = platform::qt::Encode(text);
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
