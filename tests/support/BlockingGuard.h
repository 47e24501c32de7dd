#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace testing_support {

// Runs a step that could wait forever on what it opened; should it still
// run after a while, unblock() sets it free so that the test ends and says
// so instead of hanging the suite.
class BlockingGuard {
public:
    explicit BlockingGuard(std::function<void()> unblock)
        : watcher_([this, unblock = std::move(unblock)] {
              std::unique_lock lock(mutex_);
              if (done_cv_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; }))
                  return;
              blocked_ = true;
              unblock();
          })
    {}
    ~BlockingGuard() { Finish(); }
    BlockingGuard(const BlockingGuard&) = delete;
    BlockingGuard& operator=(const BlockingGuard&) = delete;

    // True when the step had to be set free.
    bool Finish()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_one();
        if (watcher_.joinable())
            watcher_.join();
        return blocked_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    bool blocked_ = false;
    std::thread watcher_;
};

}  // namespace testing_support
