#pragma once

#include <QFileDialog>
#include <QObject>
#include <QString>
#include <string>

// The file dialogs. Execute() shows the dialog modally and is true when the
// user confirmed a file name; FileName() is then that name, in the system's
// encoding of file names.
class TFileDialog : public QObject {
public:
    explicit TFileDialog(QObject* owner, QFileDialog::AcceptMode mode);

    bool Execute();
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

    // Without a dot; added to a typed name that has no extension.
    void SetDefaultExt(const QString& extension) { defaultExt_ = extension; }
    // Pairs of a name shown to the user and a pattern, separated by '|':
    // "Text files (*.txt)|*.txt|All files|*".
    void SetFilter(const QString& filter) { filter_ = filter; }
    // Only an existing file in an existing folder can be confirmed.
    void SetFileMustExist(bool on) { mustExist_ = on; }

    // The filter as the file dialog takes it: one entry per pair, the name
    // followed by its patterns in brackets, for a dialog that hides them.
    static QStringList NameFilters(const QString& filter);

private:
    QFileDialog::AcceptMode mode_;
    std::string fileName_;
    QString defaultExt_;
    QString filter_;
    bool mustExist_ = false;
};

class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(QObject* owner) : TFileDialog(owner, QFileDialog::AcceptSave) {}
};

class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(QObject* owner) : TFileDialog(owner, QFileDialog::AcceptOpen) {}
};
