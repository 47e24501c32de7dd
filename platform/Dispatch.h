#pragma once

#include "platform/ToolkitOnly.h"

#include <exception>
#include <functional>
#include <string>

// How event handlers run: one at a time on the event loop, every exception a
// handler lets out shown by the exception display (the loop goes on), and
// for user input whatever is due (a timer's tick) first, so that the handler
// sees the state up to this moment. Controls, forms and timers hand their
// handlers to this unit; it knows none of them.
namespace platform::dispatch {

// Runs a handler. Nothing it throws crosses into the window system.
void Run(const std::function<void()>& handler);

// As Run, for a handler of user input: the due work runs first.
void RunInput(const std::function<void()>& handler);

// Whether a handler is running now. A handler that has a modal box or dialog
// open is waiting for its user, not running: the event loop goes on under
// the box, and so do the ticks of timers.
bool HandlerRunning();

// For whoever reads what a window shows from outside the handlers (a screen
// reader, the first paint of a window coming back into view): runs the due
// work. The work itself does nothing inside a running handler (one that lets
// pending events run): that handler sees the state it is making.
void CatchUp();

// While it lives, the running handler waits for a modal box or dialog.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    int suspended_;
};

// What shows an exception that escaped a handler. Until one is set, the
// exception is dropped. Returns the display in force before.
using ExceptionDisplay = std::function<void(const std::exception&)>;
ExceptionDisplay SetExceptionDisplay(ExceptionDisplay display);

// What shows a Message (ShowMessage): the application's box, with its title.
// Until one is set, the message is dropped. Returns the display in force
// before.
using MessageDisplay = std::function<void(const std::string& text)>;
MessageDisplay SetMessageDisplay(MessageDisplay display);
void ShowMessage(const std::string& text);

// The work that is due before input: the timers' due ticks, which never run
// inside a running handler.
using DueWork = void (*)();
void SetDueWork(DueWork work);

}  // namespace platform::dispatch
