#pragma once

#include "platform/Beep.h"
#include "platform/Button.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ListBox.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Drives a real window as its user does, through the window system of the
// build (Qt on Linux, Win32 on Windows), so that a test of the toolkit or of
// the application is written once and runs on both. Texts are narrow (CP932)
// unless named otherwise.
namespace driver {

// UTF-8 as UTF-16, for the texts tests write in their source.
std::u16string Utf16(std::string_view utf8);

// Shows the form and waits until it can be seen and has the focus.
void Show(TForm& form);
// Takes the form's window out of sight, or brings it back (shown as it was
// before it was minimised), as its user does, and waits until the window
// system has done so.
void Hide(TForm& form);
void Minimize(TForm& form);
void Restore(TForm& form);
// Whether the window is on the screen (not hidden, not minimised).
bool Visible(const TForm& form);
// The title the window shows in its frame and on the task bar.
std::string ShownTitle(const TForm& form);
// Where the window is on the screen and its outer size, frame included.
platform::Bounds ShownPlace(const TForm& form);
// The width and height of the window's client area, inside its frame, in
// the pixels the controls' places are in.
struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
Size ClientSize(const TForm& form);
// What the window system keeps out of a program's hands, and why; empty
// where the program has it. On Wayland the compositor alone places windows
// and brings back a minimised one, and a compositor with no seat (a headless
// one) has no clipboard.
enum class Reach { PlaceWindow, RestoreMinimized, Clipboard };
std::string OutOfReach(Reach what);
// Gives the window a new outer size, as its user dragging its frame does.
void Resize(TForm& form, int width, int height);
// Asks the window to close, as its close box does.
void Close(TForm& form);

// Runs the event loop until nothing is pending.
void ProcessEvents();
// Runs the event loop until the condition holds or the time is up; whether
// it holds. Wakes as events come, never sleeps a fixed time.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
// Keeps the event loop from running for that long, as a handler that takes
// its time does, then returns without running it.
void BlockEventLoop(std::chrono::milliseconds duration);

// A press of the mouse button over the button and its release.
void Click(TButton& button);
// Keystrokes at the field's cursor, one character at a time (UTF-8): ASCII
// from the keyboard, anything else as an input method commits it.
void Type(TEdit& edit, std::string_view utf8);
enum class Key { Enter, Escape, Space, Tab, BackTab, Backspace, Undo };
// A key the control gets, with the focus on it (Undo: Ctrl+Z).
void Press(TControl& control, Key key);
// The field's selection, in UTF-16 units; start == end puts the cursor there.
void SelectText(TEdit& edit, int start, int end);
// The field's selection as the window system has it: start and end in UTF-16
// units, the same when it is only the cursor.
std::pair<int, int> Selection(const TEdit& edit);

// While it lives, the warning sounds the program asks the system for are
// counted here instead.
class Beeps {
public:
    Beeps();
    ~Beeps();
    Beeps(const Beeps&) = delete;
    Beeps& operator=(const Beeps&) = delete;

    int Count() const { return count_; }
    void Reset() { count_ = 0; }

private:
    platform::BeepListener previous_;
    int count_ = 0;
};

// A way text reaches a field other than typing, as the window system
// delivers it. whole: the text comes as one offer, taken or refused whole;
// otherwise a character at a time, each judged on its own.
struct InputWay {
    std::string name;
    bool whole = true;
    std::function<void(TEdit&, const std::u16string&)> offer;
    // Whether the way can carry the text at all (a message of narrow text
    // carries only what the system's code page has); empty: it carries all.
    std::function<bool(const std::u16string&)> carries;
    // The text goes in at the cursor, which ends right after it (a paste, a
    // drop, an input method); false for a way that sets the whole text, as
    // assistive technologies do, after which the window system puts the
    // cursor where it puts it.
    bool atCursor = true;
};
// Every way the backend has: paste, drop, input method, assistive
// technologies, its own messages.
const std::vector<InputWay>& InputWays();

// Runs the action, then waits until the control is painted next; the text
// it showed in that paint, or nothing when no paint came.
std::optional<std::string> TextAtNextPaint(TControl& control, const std::function<void()>& action);

// A click on the row, as a user selects it (scrolled into view first).
void SelectRow(TListBox& list, int row);
// Whether the control has the keyboard focus.
bool HasFocus(const TControl& control);
// The text the control shows, as the window system has it: a label's or a
// button's caption, a field's text, a list's rows joined by '\n'. A
// character with no CP932 form reads '?'.
std::string ShownText(const TControl& control);
// What the window system tells a screen reader the control is called, and
// what it says the control is for.
std::string AccessibleName(const TControl& control);
std::string AccessibleDescription(const TControl& control);
// Where the control is, in pixels of the form's client area.
platform::Bounds ShownPlace(const TControl& control);
// The face (narrow text) and character height in pixels the control's text
// is drawn in.
struct Font {
    std::string face;
    int pixelHeight = 0;
};
Font ShownFont(const TControl& control);

// While it lives, every modal box is answered with OK and every file dialog
// from a queue of answers (a file name, or nothing for Cancel; an unexpected
// dialog is cancelled); what each showed is kept. One at a time.
class ModalAnswers {
public:
    struct Box {
        std::string caption;
        std::string text;
        bool errorIcon = false;
        // OK is the only button.
        bool okOnly = false;
        // The title of the window it belongs to; empty for none.
        std::string owner;
    };
    struct FileDialog {
        bool save = false;
        std::string defaultExt;
        // The names of the filters as the user reads them, in their order.
        std::vector<std::string> filterNames;
        bool mustExist = false;
        bool asksBeforeOverwriting = false;
        // The title of the window it belongs to; empty for none.
        std::string owner;
        // The names it listed in the folder, under the filter picked, when
        // answered in the dialog itself (AnswerFileInDialog).
        std::vector<std::string> listed;
    };
    struct FileAnswer {
        // Nothing: Cancel.
        std::optional<std::string> fileName;
        // The place of the filter picked in the dialog itself; nothing: the
        // name is put in the dialog's place.
        std::optional<std::size_t> inDialogUnder;
    };

    ModalAnswers();
    ~ModalAnswers();
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    void AnswerFile(std::optional<std::string> fileName) { fileAnswers_.push_back({std::move(fileName), {}}); }
    // The next file dialog answered in the real dialog, as its user does: it
    // goes to the path's folder, the filter at that place of its list is
    // picked, the rest of the path given as typed and OK taken once the
    // folder is read; what it listed is kept. Qt's dialog only: the Win32
    // dialog is the system's, out of the driver's reach.
    void AnswerFileInDialog(std::string path, std::size_t filter);
    const std::vector<Box>& Boxes() const { return boxes_; }
    const std::vector<FileDialog>& FileDialogs() const { return fileDialogs_; }
    // The texts of the boxes shown so far.
    std::vector<std::string> Texts() const;
    // Runs while each box is open, before it is answered.
    std::function<void()> whileOpen;

    // Used by the backend's answering code.
    void Shown(Box box);
    FileAnswer Shown(FileDialog dialog);

private:
    struct Hook;
    std::unique_ptr<Hook> hook_;
    std::vector<Box> boxes_;
    std::vector<FileDialog> fileDialogs_;
    std::deque<FileAnswer> fileAnswers_;
};

}  // namespace driver
