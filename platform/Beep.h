#pragma once

#include "platform/ToolkitOnly.h"

#include <functional>

namespace platform {

// The warning sound a control gives when it leaves out what its user did:
// the system's (SystemBeep), or where a test listens, heard there instead.
void Beep();

using BeepListener = std::function<void()>;

// Lets tests hear each sound asked for; an empty listener gives the sound
// back to the system. Returns the listener that was in force.
BeepListener SetBeepListener(BeepListener listener);

}  // namespace platform
