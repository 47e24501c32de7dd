#pragma once

#include "platform/TickCount.h"
#include "platform/qt/Modal.h"
#include "tests/support/FakeTicks.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TForm;

namespace testing_support {

// A modal box as it was shown.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// A file dialog as it was shown.
struct ShownFileDialog {
    QFileDialog::AcceptMode acceptMode;
    QFileDialog::FileMode fileMode;
    QStringList nameFilters;
    QString defaultSuffix;
    bool confirmsOverwrite;
    // The filter names as the user reads them in the dialog's choice of types.
    QStringList shownFilters;
};

// Answers every modal box with OK and every file dialog from a queue of
// answers (a path, or nothing for Cancel), recording what was shown. An
// unexpected file dialog is cancelled. Restores the real runner when gone.
class ModalAnswers {
public:
    ModalAnswers();
    ~ModalAnswers();
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    void AnswerFile(std::optional<QString> path) { fileAnswers.push_back(std::move(path)); }
    // Texts of the message boxes shown so far.
    QStringList Texts() const;

    std::vector<ShownBox> boxes;
    std::vector<ShownFileDialog> fileDialogs;
    std::deque<std::optional<QString>> fileAnswers;
    // Runs while a box is open, e.g. to see that the event loop goes on.
    std::function<void()> whileOpen;

private:
    platform::qt::ModalRunner previous_;
};

// Shows the widget (or the form's window) and waits until it is the active
// window, so focus can be checked.
void ShowActive(QWidget& widget);
void ShowActive(const TForm& form);

}  // namespace testing_support
