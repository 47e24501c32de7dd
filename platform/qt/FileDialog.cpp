#include "platform/Backend.h"

#include "platform/qt/Control.h"
#include "platform/qt/Modal.h"
#include "platform/qt/Native.h"

#include <QFile>
#include <QFileDialog>

namespace platform::qt {
namespace {

QStringList Entries(const std::vector<FileFilter>& filters)
{
    QStringList entries;
    for (const FileFilter& filter : filters) {
        QStringList patterns;
        // "*.*" means every file in these filters, but the file dialog takes
        // it literally: it would hide names without a dot, and in a save
        // dialog turn a typed "laps.txt" into "laps.*".
        for (const std::u16string& pattern : filter.patterns)
            patterns << (pattern == u"*.*" ? QStringLiteral("*") : ToQString(pattern));
        // Always a pattern part of its own, even when the name already shows
        // one: the dialog hides the last bracketed part and shows the rest.
        entries << ToQString(filter.name) + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return entries;
}

}  // namespace

QStringList NameFilters(const std::vector<FileFilter>& filters)
{
    return Entries(filters);
}

}  // namespace platform::qt

platform::FileDialogAnswer platform::RunFileDialog(NativeForm* form, const FileDialogRequest& request)
{
    QFileDialog dialog(qt::ModalOwner(form));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Saving replaces a file without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(qt::ToQString(request.defaultExt));
    // The user sees each filter's name as given; the patterns go in a hidden
    // second part (NameFilters).
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(qt::Entries(request.filters));
    if (!request.fileName.empty())
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(request.fileName)));
    FileDialogAnswer answer;
    if (qt::RunModal(dialog) != QDialog::Accepted)
        return answer;
    const QStringList chosen = dialog.selectedFiles();
    answer.confirmed = true;
    answer.fileName = chosen.isEmpty() ? std::string() : QFile::encodeName(chosen.first()).toStdString();
    return answer;
}
