#include "platform/Application.h"

#include "platform/Timer.h"

#include <stdexcept>

TApplication* Application = nullptr;

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    TForm* created = form.get();
    forms_.push_back(std::move(form));
    created->DoCreate();
}

void TApplication::Dispatch(const std::function<void()>& handler)
{
    if (!handler)
        return;
    struct Running {
        int& depth;
        explicit Running(int& d) : depth(d) { ++depth; }
        ~Running() { --depth; }
    };
    try {
        const Running running(handlerDepth_);
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("unknown error"));
    }
}

void TApplication::DispatchInput(const std::function<void()>& handler)
{
    TTimer::DeliverDueTicks();
    Dispatch(handler);
}

void TApplication::DeliverDueTicksBetweenHandlers()
{
    if (!HandlerRunning())
        TTimer::DeliverDueTicks();
}
