#include "platform/Dialogs.h"

#include "platform/qt/Modal.h"
#include "platform/qt/Native.h"
#include "platform/qt/Text.h"

#include <QApplication>
#include <QFileDialog>

namespace platform {

// Nothing to keep between showings: each Execute makes its own dialog.
class NativeFileDialog {};

}  // namespace platform

TFileDialog::TFileDialog(TForm* owner, Kind kind)
    : TComponent(owner), native_(std::make_unique<platform::NativeFileDialog>()), kind_(kind)
{}

TFileDialog::~TFileDialog() = default;

bool TFileDialog::Execute()
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(kind_ == Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mustExist_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Saving replaces a file without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(platform::qt::Decode(defaultExt_));
    // The user sees each filter's name as given; the patterns go in a hidden
    // second part (see NameFilters).
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(platform::qt::NameFilters(platform::qt::Decode(filter_)));
    if (!fileName_.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(fileName_)));
    if (platform::qt::RunModal(dialog) != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    fileName_ = chosen.isEmpty() ? std::string() : QFile::encodeName(chosen.first()).toStdString();
    return true;
}

QStringList platform::qt::NameFilters(const QString& filter)
{
    QStringList entries;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& name = parts[i];
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        // "*.*" means every file in these filters, but the file dialog takes
        // it literally: it would hide names without a dot, and in a save
        // dialog turn a typed "laps.txt" into "laps.*".
        for (QString& pattern : patterns)
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        // Always a pattern part of its own, even when the name already shows
        // one: the dialog hides the last bracketed part and shows the rest.
        entries << name + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return entries;
}
