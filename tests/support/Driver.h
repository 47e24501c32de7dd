#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Drives a real window as its user does, through the window system of the
// build (Qt on Linux, Win32 on Windows), so a test of the application's
// behaviour is written once and runs on both. Texts are narrow (CP932).
namespace driver {

// Shows the form and waits until it can be seen and has the focus.
void Show(TForm& form);
// Runs the event loop until nothing is pending.
void ProcessEvents();

// A press of the mouse button over the button and its release.
void Click(TButton& button);
// Keystrokes at the field's cursor, one character at a time (UTF-8).
void Type(TEdit& edit, std::string_view utf8);
// A key the field gets: Enter or Escape.
enum class Key { Enter, Escape };
void Press(TControl& control, Key key);
// A click on the row, as a user selects it.
void SelectRow(TListBox& list, int row);
// Whether the control has the keyboard focus.
bool HasFocus(const TControl& control);
// The text the control shows, as the window system has it (narrow text).
std::string ShownText(const TControl& control);

// While it lives, every modal box is answered with OK and every file dialog
// from a queue of answers (a file name, or nothing for Cancel; an unexpected
// dialog is cancelled); what each showed is kept.
class ModalAnswers {
public:
    struct Box {
        std::string caption;
        std::string text;
        bool errorIcon = false;
    };
    struct FileDialog {
        bool save = false;
        std::string defaultExt;
    };

    ModalAnswers();
    ~ModalAnswers();
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    void AnswerFile(std::optional<std::string> fileName) { fileAnswers_.push_back(std::move(fileName)); }
    const std::vector<Box>& Boxes() const { return boxes_; }
    const std::vector<FileDialog>& FileDialogs() const { return fileDialogs_; }

    // Used by the backend's answering code.
    void Shown(Box box) { boxes_.push_back(std::move(box)); }
    std::optional<std::string> Shown(FileDialog dialog);

private:
    struct Hook;
    std::unique_ptr<Hook> hook_;
    std::vector<Box> boxes_;
    std::vector<FileDialog> fileDialogs_;
    std::deque<std::optional<std::string>> fileAnswers_;
};

}  // namespace driver
