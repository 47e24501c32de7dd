#pragma once

#include "platform/TickCount.h"
#include "platform/win32/Native.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What the Win32 window tests share: waiting on a condition while the
// messages run, and a tick count the test drives.
namespace win32_support {

// Runs the messages until the condition holds or the time is up; returns
// whether it holds. Wakes on every message, never sleeps a fixed time.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// Drives platform::GetTickCount() for as long as it lives.
class FakeTicks {
public:
    explicit FakeTicks(std::uint32_t start = 0);
    ~FakeTicks();
    FakeTicks(const FakeTicks&) = delete;
    FakeTicks& operator=(const FakeTicks&) = delete;

    void Advance(std::uint32_t ms) { *now_ += ms; }

private:
    std::shared_ptr<std::uint32_t> now_;
    platform::TickSource previous_;
};

// The window's narrow text, as the system gives it.
std::string Text(HWND window);

// The window's place in its parent's client area.
RECT ClientPlace(HWND window);

}  // namespace win32_support
