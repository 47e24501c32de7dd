#pragma once

#include "platform/TickCount.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace testing_support {

// Drives platform::GetTickCount() for as long as it lives, so a test moves
// time itself instead of waiting for it. Every backend's tests use it.
class FakeTicks {
public:
    explicit FakeTicks(std::uint32_t start = 0) : now_(std::make_shared<std::uint32_t>(start))
    {
        previous_ = platform::SetTickSource([now = now_] { return *now; });
    }
    ~FakeTicks() { platform::SetTickSource(std::move(previous_)); }
    FakeTicks(const FakeTicks&) = delete;
    FakeTicks& operator=(const FakeTicks&) = delete;

    void Set(std::uint32_t now) { *now_ = now; }
    void Advance(std::uint32_t ms) { *now_ += ms; }

private:
    std::shared_ptr<std::uint32_t> now_;
    platform::TickSource previous_;
};

}  // namespace testing_support
