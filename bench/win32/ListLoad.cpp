// A million records in the real window under Windows (or wine): how long a
// load takes until the list has been drawn, how long a jump of the scroll
// bar takes until the rows it brings are drawn, and how many a second a
// scroll by rows draws. Prints one line per figure.
//   list_load FILE [JUMPS=50]
#include "app/Unit1.h"
#include "tests/app/Controls.h"
#include "bench/win32/Now.h"
#include "platform/Application.h"
#include "tests/support/win32/Native.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Until the list has drawn what is due: its paint handled, nothing pending.
void Drawn(HWND list)
{
    UpdateWindow(list);
    platform::win32::ProcessMessages();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: list_load FILE [JUMPS]\n");
        return 2;
    }
    const int jumps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    TApplication application(argc, argv);
    Application->Initialize();
    Application->SetTitle("Ketralune");
    Application->CreateForm(Form1);
    HWND window = platform::win32::Handle(*Form1);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    platform::win32::ProcessMessages();
    HWND list = platform::win32::Handle(controls::RecordList(*Form1));

    const double start = NowMs();
    controls::RecordList(*Form1).Items().LoadFromFile(argv[1]);
    Drawn(list);
    const double loaded = NowMs() - start;
    const int count = controls::RecordList(*Form1).Items().Count();
    std::printf("load_ms=%.1f records=%d\n", loaded, count);

    // Jumps of the scroll bar's thumb across the list, as a user drags it.
    std::vector<double> jumpTimes;
    for (int i = 0; i < jumps; ++i) {
        const int top = static_cast<int>((static_cast<long long>(count) * ((i * 37) % jumps)) / jumps);
        const double before = NowMs();
        SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
        Drawn(list);
        jumpTimes.push_back(NowMs() - before);
    }
    std::printf("jump_ms_median=%.3f jump_ms_max=%.3f\n", Median(jumpTimes),
                *std::max_element(jumpTimes.begin(), jumpTimes.end()));

    // Row by row from the top for a while, as the arrow of the scroll bar does.
    SendMessageW(list, LB_SETTOPINDEX, 0, 0);
    Drawn(list);
    const double rowsStart = NowMs();
    int rows = 0;
    while (NowMs() - rowsStart < 1000.0) {
        SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
        Drawn(list);
        ++rows;
    }
    std::printf("rows_scrolled_per_s=%d\n", rows);
    return 0;
}
