/*
 * Stands in for the user at Qt's modal dialogs: the constructor installs a runner that records
 * each box or file dialog handed to it and returns a result code at once. File answers are used up
 * in the order they were queued. The runner holds a pointer to its ModalAnswers, so nested ones
 * must go in reverse order of creation.
 */
#include "tests/support/Support.h"

#include "platform/Form.h"
#include "platform/qt/Native.h"

#include <QComboBox>
#include <QTest>

namespace testing_support {

ModalAnswers::ModalAnswers()
{
    previous_ = platform::qt::SetModalRunner([this](QDialog& dialog) -> int {
        // Runs for file dialogs too, and before the dialog is recorded: boxes does not hold the
        // current one yet.
        if (whileOpen)
            whileOpen();
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
            return QMessageBox::Ok;
        }
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            // What the user reads of each filter is only in the dialog's choice
            // of types: nameFilters() gives them with the hidden patterns. The
            // choice is the box whose entries begin those filters, whatever it
            // is named.
            const QStringList filters = files->nameFilters();
            QStringList shownFilters;
            for (const QComboBox* types : files->findChildren<QComboBox*>()) {
                QStringList entries;
                for (int i = 0; i < types->count(); ++i)
                    entries << types->itemText(i);
                // The equal sizes keep filters[i] in range. An entry "Text files" begins the
                // filter "Text files (*.txt)" and so matches.
                bool begins = !entries.isEmpty() && entries.size() == filters.size();
                for (qsizetype i = 0; begins && i < entries.size(); ++i)
                    begins = filters[i].startsWith(entries[i]);
                if (begins)
                    shownFilters = entries;
            }
            fileDialogs.push_back({files->acceptMode(), files->fileMode(), files->nameFilters(), files->defaultSuffix(),
                                   !files->testOption(QFileDialog::DontConfirmOverwrite), shownFilters});
            // An empty queue and a queued nothing both cancel, but only the latter is used up.
            if (fileAnswers.empty() || !fileAnswers.front()) {
                if (!fileAnswers.empty())
                    fileAnswers.pop_front();
                return QDialog::Rejected;
            }
            // The name is read through the queue's front, so it is removed only afterwards.
            files->selectFile(*fileAnswers.front());
            fileAnswers.pop_front();
            return QDialog::Accepted;
        }
        return QDialog::Rejected;
    });
}

ModalAnswers::~ModalAnswers()
{
    platform::qt::SetModalRunner(std::move(previous_));
}

QStringList ModalAnswers::Texts() const
{
    QStringList texts;
    for (const auto& box : boxes)
        texts << box.text;
    return texts;
}

void ShowActive(QWidget& widget)
{
    widget.show();
    // The wait's result is dropped: this returns even when the window never became active.
    widget.activateWindow();
    (void)QTest::qWaitForWindowActive(&widget);
}

void ShowActive(const TForm& form)
{
    ShowActive(platform::qt::Window(form));
}

}  // namespace testing_support
