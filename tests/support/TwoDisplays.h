#pragma once

#include <memory>

namespace driver {

// While it lives, the window system has two displays side by side, the left
// from x = 0 and the right from x = kDisplayWidth, each drawing at the rate
// given (frames a second); a window is on the one under its centre. Qt gets
// them from its offscreen platform, given two screens where this test runs;
// Win32 through the backend's seam over the system's displays. One at a
// time.
class TwoDisplays {
public:
    static constexpr int kDisplayWidth = 512;
    enum Display { kLeft, kRight };

    TwoDisplays(double left, double right);
    ~TwoDisplays();
    TwoDisplays(const TwoDisplays&) = delete;
    TwoDisplays& operator=(const TwoDisplays&) = delete;

    // Why there cannot be two here; empty where there can.
    static const char* OutOfReach();

    // The display is set to another rate, and the window system tells its
    // windows so, as when its user picks another mode.
    void SetRate(Display display, double rate);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace driver
