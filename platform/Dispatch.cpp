#include "platform/Dispatch.h"

#include <stdexcept>
#include <utility>

namespace platform::dispatch {
namespace {

struct State {
    // Handlers entered and not yet left, and how many of them wait for a
    // modal box: the difference is whether one is running.
    int entered = 0;
    int waiting = 0;
    ExceptionDisplay display;
    DueWork due = nullptr;
};

State& Current()
{
    static State state;
    return state;
}

void Show(const std::exception& error)
{
    // A copy: the display may run handlers (a box runs the event loop) that
    // set another one.
    const ExceptionDisplay display = Current().display;
    if (display)
        display(error);
}

}  // namespace

void Run(const std::function<void()>& handler)
{
    if (!handler)
        return;
    struct Entered {
        Entered() { ++Current().entered; }
        ~Entered() { --Current().entered; }
    };
    try {
        const Entered entered;
        handler();
    } catch (const std::exception& error) {
        Show(error);
    } catch (...) {
        Show(std::runtime_error("unknown error"));
    }
}

void RunInput(const std::function<void()>& handler)
{
    CatchUp();
    Run(handler);
}

bool HandlerRunning()
{
    return Current().entered > Current().waiting;
}

void CatchUp()
{
    if (Current().due)
        Current().due();
}

ModalScope::ModalScope() : suspended_(HandlerRunning() ? 1 : 0)
{
    Current().waiting += suspended_;
}

ModalScope::~ModalScope()
{
    Current().waiting -= suspended_;
}

ExceptionDisplay SetExceptionDisplay(ExceptionDisplay display)
{
    return std::exchange(Current().display, std::move(display));
}

void SetDueWork(DueWork work)
{
    Current().due = work;
}

}  // namespace platform::dispatch
