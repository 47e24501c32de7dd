#pragma once

// The font of a form and its controls: the face asked for, or one that draws
// Japanese where the system lacks it.

#include "platform/win32/Native.h"

#include <string>

namespace platform::win32 {

// The face asked for where the system has it; else one that draws Japanese:
// one of the faces Windows writes its own Japanese in, the face of the
// system's messages, or any face of the Japanese character set.
std::wstring ChooseFace(const std::wstring& asked);

// The face with characters deviceHeight pixels high; none where the system
// cannot make it.
HFONT MakeFont(const std::wstring& face, int deviceHeight);

}  // namespace platform::win32
