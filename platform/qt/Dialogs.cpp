#include "platform/Dialogs.h"

#include "platform/qt/Modal.h"

#include <QApplication>

TFileDialog::TFileDialog(QObject* owner, QFileDialog::AcceptMode mode) : QObject(owner), mode_(mode) {}

bool TFileDialog::Execute()
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(mode_);
    dialog.setFileMode(mustExist_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Saving replaces a file without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(defaultExt_);
    // The user sees each filter's name as given; the patterns go in a hidden
    // second part (see NameFilters).
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(NameFilters(filter_));
    if (!fileName_.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(fileName_)));
    if (platform::RunModal(dialog) != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    fileName_ = chosen.isEmpty() ? std::string() : QFile::encodeName(chosen.first()).toStdString();
    return true;
}

QStringList TFileDialog::NameFilters(const QString& filter)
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
