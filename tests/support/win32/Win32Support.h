#pragma once

#include "platform/win32/Native.h"
#include "tests/support/FakeTicks.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What the Win32 window tests share: waiting on a condition while the
// messages run, and a tick count the test drives.
namespace win32_support {

using testing_support::FakeTicks;

// Runs the messages until the condition holds or the time is up; returns
// whether it holds. Wakes on every message, never sleeps a fixed time.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// The window's narrow text, as the system gives it.
std::string Text(HWND window);

// The window's place in its parent's client area.
RECT ClientPlace(HWND window);

}  // namespace win32_support
