#include "platform/Beep.h"

#include "platform/Backend.h"

#include <utility>

namespace {

// Set only by tests, and never before main.
platform::BeepListener g_listener;

}  // namespace

void platform::Beep()
{
    if (g_listener)
        g_listener();
    else
        SystemBeep();
}

platform::BeepListener platform::SetBeepListener(BeepListener listener)
{
    return std::exchange(g_listener, std::move(listener));
}
