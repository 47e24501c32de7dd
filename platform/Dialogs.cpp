/*
 * Runs a modal Qt file dialog built afresh from the stored settings on each Execute, and keeps the
 * confirmed name as bytes in the file system's encoding for the next run to offer.
 */
#include "Dialogs.h"

#include "Modal.h"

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
    dialog.setNameFilters(NameFilters(filter_));
    if (!fileName_.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(fileName_)));
    // A cancel returns before fileName_ is touched, so the earlier name stays.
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
    // Parts are taken in pairs; a last name without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& name = parts[i];
        QString patterns = parts[i + 1];
        // Qt separates patterns by blanks: "Text|*.txt;*.log" becomes "Text (*.txt *.log)".
        patterns.replace(u';', u' ');
        // Names usually show their patterns already: "Text (*.txt)".
        if (name.endsWith(u'(' + patterns + u')'))
            entries << name;
        else
            entries << name + QStringLiteral(" (") + patterns + u')';
    }
    return entries;
}
