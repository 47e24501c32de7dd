#include "platform/Beep.h"

#include "platform/Backend.h"

#include <utility>

namespace {

platform::BeepListener& Listener()
{
    static platform::BeepListener listener;
    return listener;
}

}  // namespace

namespace platform {

void Beep()
{
    if (const auto& listener = Listener())
        listener();
    else
        SystemBeep();
}

BeepListener SetBeepListener(BeepListener listener)
{
    return std::exchange(Listener(), std::move(listener));
}

}  // namespace platform
