// How often the Windows program wakes, under wine: the real window, made as
// start-up makes it, with its clock running in sight, running minimised, or
// standing. The program marks a stretch that begins one second after the
// window is up and the clock started, and counts the clock's ticks in it;
// bench/wakeups-windows.sh counts the wake-ups from outside (under wine a
// program's own /proc/self is wine's server's). The loop wakes for nothing
// of its own in the stretch but its end. Prints, flushing each line:
//   start
//   ticks_per_s=... seconds=...
//   end
// and waits one more second without waking, for the counts to be read.
//   app_wakeups [--minimized | --idle] [SECONDS=10]
#include "app/Startup.h"
#include "app/Unit1.h"
#include "tests/app/Controls.h"
#include "bench/win32/Now.h"
#include "platform/Application.h"
#include "tests/support/win32/Native.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double Now()
{
    return NowMs() / 1000.0;
}

// Runs the event loop until `seconds` have passed, waking for nothing else.
void RunFor(double seconds)
{
    const double end = Now() + seconds;
    for (double left = seconds; left > 0; left = end - Now()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left * 1000) + 1, QS_ALLINPUT);
        platform::win32::ProcessMessages();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bool minimized = false;
    bool idle = false;
    double seconds = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--minimized") == 0)
            minimized = true;
        else if (std::strcmp(argv[i], "--idle") == 0)
            idle = true;
        else
            seconds = std::atof(argv[i]);
    }
    TApplication application(argc, argv);
    SetUpApplication(application);
    Application->CreateForm(Form1);
    HWND window = platform::win32::Handle(*Form1);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    platform::win32::ProcessMessages();

    int ticks = 0;
    const auto tick = controls::ClockTimer(*Form1).OnTimer;
    controls::ClockTimer(*Form1).OnTimer = [&] {
        ++ticks;
        tick();
    };
    if (!idle)
        SendMessageW(platform::win32::Handle(controls::StartButton(*Form1)), BM_CLICK, 0, 0);
    if (minimized)
        ShowWindow(window, SW_MINIMIZE);
    RunFor(1);

    std::printf("start\n");
    std::fflush(stdout);
    const int ticksBefore = ticks;
    const double start = Now();
    RunFor(seconds);
    const double elapsed = Now() - start;
    std::printf("ticks_per_s=%.1f seconds=%.2f\nend\n", (ticks - ticksBefore) / elapsed, elapsed);
    std::fflush(stdout);
    RunFor(1);
    return 0;
}
