#pragma once

// A backend's whole job, in one place: what the window system behind the
// toolkit (platform/qt/, platform/win32/) makes and does, and what the
// system underneath provides (platform/posix/ on Linux, platform/win32/).
// The toolkit's classes keep every state and rule; a backend only shows
// them and says what happened.
//
// One style throughout: a native object is made by a Make function and
// given its toolkit object's side as an events interface, which outlives it.
// The native object tells it what the window system did and asks it for
// what it shows; it never reaches the toolkit object any other way.
//
// The system's side beyond the windows is declared where the toolkit uses
// it, as plain functions each system implements once:
//   platform/Cp932.h     FromCp932, ToCp932, Cp932FromUtf8
//   platform/FileIo.h    ReadRegularFile, SaveFile
//   platform/Memory.h    AvailableMemory
//   platform/TickCount.h SystemTickCount
// and a backend may use the rules and the exception beside them:
//   platform/Exception.h Exception, what a system call's failure throws
//   platform/FieldRule.h the one-line field's rule (FieldKeeper below)
//   platform/FrameRate.h FramePeriodAtRate
//   platform/NamePacing.h when a name that changes by the frame is told
// Nothing else of the toolkit is in its reach: each class header stops the
// build of a backend's file (platform/ToolkitOnly.h).

#include "platform/FieldRule.h"
#include "platform/RowChange.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A place in pixels at 96 dots per inch: a window's on the screen, frame
// included, or a control's in its form's client area.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// Where a top-level window goes, in pixels at 96 dots per inch: the top-left
// corner of its frame on the screen, and the size of its client area. The
// frame around it is whatever the desktop gives it.
struct WindowPlace {
    int left = 0;
    int top = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// ---- The program --------------------------------------------------------

// The window system's side of the program: its event loop and what the
// desktop learns of it.
class NativeApplication {
public:
    virtual ~NativeApplication() = default;
    // Its name, version, the name its launcher entry is installed under.
    virtual void SetVersionInfo(std::u16string_view productName, std::u16string_view version,
                                std::u16string_view desktopId) = 0;
    // An icon the program was built with, by name, for every window.
    virtual void SetIcon(const std::string& name) = 0;
    // Runs the event loop until Quit.
    virtual void Run() = 0;
    // Ends the event loop at its next turn.
    virtual void Quit() = 0;
};

std::unique_ptr<NativeApplication> MakeNativeApplication(int& argc, char** argv);

// Why no window can be opened here, or nothing when one can: the start-up
// says so in words rather than letting the window system abort.
std::optional<std::string> DisplayProblem(const std::string& program);

// ---- Forms --------------------------------------------------------------

class NativeControl;

// What the window system tells a form of its window.
class FormEvents {
public:
    // The window may have come into view or gone out of it (shown, hidden,
    // minimised, restored, exposed). aboutToPaint: it is to be drawn next.
    virtual void SeenMayHaveChanged(bool aboutToPaint) = 0;
    // It went to another display, or its display changed its rate.
    virtual void DisplayChanged() = 0;
    // Its user closed it.
    virtual void Closed() = 0;

protected:
    ~FormEvents() = default;
};

// The window behind a form.
class NativeForm {
public:
    virtual ~NativeForm() = default;
    virtual void SetCaption(std::u16string_view caption) = 0;
    virtual void SetPlace(const WindowPlace& place) = 0;
    // Every control of the form, made before or after, writes in this face;
    // the height is the characters' own (the em), in pixels.
    virtual void SetFont(std::u16string_view face, int pixelHeight) = 0;
    // An icon the program was built with, by name.
    virtual void SetIcon(const std::string& name) = 0;
    // The keyboard visits the controls that take the focus in this order.
    virtual void SetTabOrder(const std::vector<NativeControl*>& controls) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Shown, not minimised, and exposed where the window system says so.
    virtual bool Seen() const = 0;
};

std::unique_ptr<NativeForm> MakeNativeForm(FormEvents& events);

// The window a modal box or file dialog belongs to, shown over it and keeping
// it from input until closed: the program's active window (a form, or a box
// already open over one), else the form it is opened for while that form is
// shown, else none. Window: a backend's handle of a window.
template <class Window>
Window ModalOwner(Window active, Window form, bool formShown)
{
    if (active)
        return active;
    return formShown ? form : Window{};
}

// ---- Controls: each made in its parent form, or in none -----------------

// The window system's side of a control: a widget, a child window.
class NativeControl {
public:
    virtual ~NativeControl() = default;
    // In the form's client area, the form's border already counted.
    virtual void SetBounds(const Bounds& place) = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual void SetFocus() = 0;
    // A label's or button's caption, a field's text.
    virtual void SetText(std::u16string_view text) = 0;
    // What a screen reader calls the control, and what it says it is for.
    virtual void SetAccessibleName(std::u16string_view name) = 0;
    virtual void SetAccessibleDescription(std::u16string_view description) = 0;
};

// A push button.
class ButtonEvents {
public:
    // Its user pressed it.
    virtual void Clicked() = 0;

protected:
    ~ButtonEvents() = default;
};

std::unique_ptr<NativeControl> MakeNativeButton(NativeForm* parent, ButtonEvents& events);

// Static text on one line.
class LabelEvents {
public:
    // What a screen reader calls the label, asked each time it reads.
    virtual std::u16string SpokenName() const = 0;
    // Brings its text up to this moment, for a reader outside the program
    // (a screen reader in another process) about to take it as it stands.
    virtual void CatchUp() = 0;

protected:
    ~LabelEvents() = default;
};

class NativeLabel : public NativeControl {
public:
    // The width and height its text takes in its font, on one line.
    virtual Bounds TextSize() const = 0;
    // The control it names: a screen reader takes its text as that
    // control's name.
    virtual void SetFocusControl(NativeControl* control) = 0;
};

std::unique_ptr<NativeLabel> MakeNativeLabel(NativeForm* parent, LabelEvents& events);

// A one-line field that puts every change through its rule, whichever way
// it comes: typing, paste, drop, an input method, an assistive technology,
// and SetText.
class EditEvents {
public:
    // What the field holds after a change the window system offers: the text
    // it holds, the text it would hold and the cursor in that. Nothing means
    // none of what came in is taken and the field keeps what it had. What is
    // left out, in part or whole, has been told with the warning sound.
    virtual std::optional<FieldText> Judge(std::u16string_view before, std::u16string_view proposed,
                                           int cursor) const = 0;

protected:
    ~EditEvents() = default;
};

class NativeEdit : public NativeControl {
public:
    virtual std::u16string Text() const = 0;
    // Empties the field as the user's own deleting would: what the field
    // offers to undo stays.
    virtual void Clear() = 0;
};

std::unique_ptr<NativeEdit> MakeNativeEdit(NativeForm* parent, const EditEvents& events);

// What a field last took, for a change that the window system has made to
// it already (an undo, an input method writing into the control, a whole
// text set): a change the rule keeps as it is stands; otherwise the field
// shows what the rule makes of it, or else the text it last took. Each
// backend's field keeps one.
class FieldKeeper {
public:
    explicit FieldKeeper(const EditEvents& events) : events_(events) {}

    // What the rule makes of a change offered before it is made.
    std::optional<FieldText> Judge(std::u16string_view proposed, int cursor) const;
    // The field now holds this text, as judged.
    void Took(std::u16string text) { accepted_ = std::move(text); }
    // The field holds text, changed already, with the cursor there: nothing
    // when it stands, else what the field shows instead (taken from then on).
    std::optional<FieldText> Changed(std::u16string_view text, int cursor);

private:
    const EditEvents& events_;
    std::u16string accepted_;
    // The change judged last: once the window system has made it (Qt's
    // setText keeps a text its validator refused), it is not judged, nor
    // warned of, again.
    struct Judged {
        std::u16string before;
        std::u16string proposed;
        std::optional<FieldText> after;
    };
    mutable std::optional<Judged> judged_;
};

// A list of rows of one height, with at most one selected. It selects a row
// only when its user does, or when told to.
class ListBoxEvents {
public:
    // The rows it shows, read when they are drawn.
    virtual int Count() const = 0;
    virtual std::u16string Row(int index) const = 0;

protected:
    ~ListBoxEvents() = default;
};

class NativeListBox : public NativeControl {
public:
    // Before and after each change of the rows.
    virtual void RowsChanging(RowChange change, int index) = 0;
    virtual void RowsChanged(RowChange change, int index) = 0;
    // The selected row, -1 for none.
    virtual int Selected() const = 0;
    // -1 selects none; a row is scrolled into view.
    virtual void Select(int row) = 0;
    virtual void SetRowHeight(int pixels) = 0;
};

std::unique_ptr<NativeListBox> MakeNativeListBox(NativeForm* parent, const ListBoxEvents& events);

// ---- Sound --------------------------------------------------------------

// The system's warning sound (MessageBeep, QApplication::beep), which a
// control gives when it leaves out what its user did. The toolkit asks for
// it through its own platform::Beep, where tests hear it instead.
void SystemBeep();

// ---- Timers -------------------------------------------------------------

// A periodic timer of the window system, whose firings run on the event
// loop. Missed firings (a busy machine, a blocked loop) come as one, never
// as a burst.
class TimerEvents {
public:
    virtual void Fired() = 0;

protected:
    ~TimerEvents() = default;
};

class NativeTimer {
public:
    virtual ~NativeTimer() = default;
    // Fires every period from now on; armed again, from now at the new period.
    virtual void Arm(std::chrono::nanoseconds period) = 0;
    virtual void Disarm() = 0;
};

// form: the window whose display the timer keeps, or none.
std::unique_ptr<NativeTimer> MakeNativeTimer(NativeForm* form, TimerEvents& events);

// How often the screen the form is on (the main screen for none) shows a
// new frame.
std::chrono::nanoseconds FramePeriod(const NativeForm* form);

// ---- Boxes and dialogs: modal, owned as ModalOwner says -----------------

enum class BoxIcon { None, Error };

// A box with the title, the text, the icon and one OK button, centred on the
// screen; form is the form it is opened for. With no owner it still keeps
// every window of the program from input until closed.
void ShowBox(NativeForm* form, std::u16string_view title, std::u16string_view text, BoxIcon icon);

struct FileFilter {
    std::u16string name;
    // "*.txt"; "*.*" stands for every file.
    std::vector<std::u16string> patterns;
};

struct FileDialogRequest {
    bool save = false;
    std::vector<FileFilter> filters;
    // Without a dot; added to a typed name that has no extension.
    std::u16string defaultExt;
    // Only an existing file in an existing folder can be confirmed.
    bool mustExist = false;
    // Offered at first, as platform/FileIo.h takes file names; may be empty.
    std::string fileName;
};

struct FileDialogAnswer {
    bool confirmed = false;
    // The name confirmed, as platform/FileIo.h takes file names.
    std::string fileName;
    // Why the dialog could not be shown; empty when it was (a cancel too).
    std::string failure;
};

// The system's file dialog; form is the dialog's own form. There is no
// overwrite question.
FileDialogAnswer RunFileDialog(NativeForm* form, const FileDialogRequest& request);

}  // namespace platform
