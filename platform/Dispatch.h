#pragma once

#include "platform/ToolkitOnly.h"

#include <exception>
#include <functional>

// How event handlers run: one at a time on the event loop, every exception a
// handler lets out shown by the exception display (the loop goes on).
// Controls, forms and timers hand their handlers to this unit; it knows none
// of them.
//
// The due work first: a timer's tick that has come due is delivered before a
// handler of user input runs (RunInput) and before anything outside the
// handlers reads what a window shows (CatchUp), so that each sees the state
// up to this moment, though the ticks that keep it may rest or be a frame
// behind. The due work never runs inside a running handler, which sees the
// state it is making.
namespace platform::dispatch {

// Runs a handler. Nothing it throws crosses into the window system.
void Run(const std::function<void()>& handler);

// As Run, for a handler of user input: the due work first.
void RunInput(const std::function<void()>& handler);

// Whether a handler is running now. A handler that has a modal box or dialog
// open is waiting for its user, not running: the event loop goes on under
// the box, and so do the ticks of timers.
bool HandlerRunning();

// For whoever reads what a window shows from outside the handlers (a screen
// reader, the first paint of a window coming back into view): the due work.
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

// The due work: the timers' due ticks, set by the timers.
using DueWork = void (*)();
void SetDueWork(DueWork work);

}  // namespace platform::dispatch
