// The record file at the size a user may reach: a million records, about
// 30 MB. Load goes all the way to a window that has laid out and painted
// the new list; save writes the list through to its file.
//
//   file_bench [benchmark flags] [FILE]   loads FILE (default: one it makes)
//   file_bench --make FILE [RECORDS]      only writes the records to FILE
//
// bench/file_vs_tools.sh runs it beside cat and iconv on the same file.

#include "platform/Application.h"
#include "tests/support/qt/Native.h"
#include "platform/Cp932.h"
#include "app/Unit1.h"
#include "tests/app/Controls.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace {

using platform::qt::Widget;
using platform::qt::Window;

constexpr int kRecords = 1'000'000;

std::string g_file;
std::string g_saved;
TForm1* g_window = nullptr;

// Records as the window makes them, the time rising from line to line; one
// name in four Japanese.
void MakeRecords(const std::string& path, int count = kRecords)
{
    const std::string names[] = {
        platform::Cp932FromUtf8("第%d区間ラップ"),
        "runner %d split",
        "checkpoint %d",
        platform::Cp932FromUtf8("ゴール前 %d"),
        "lap %d",
        "relay leg %d",
        "sprint %d",
        "warm-up %d",
    };
    std::ofstream out(path, std::ios::binary);
    char line[96];
    char name[64];
    std::mt19937 random(1);
    unsigned ms = 0;
    for (int i = 0; i < count; ++i) {
        ms += 200 + random() % 60'000;
        const unsigned h = ms / 3'600'000 % 100, m = ms / 60'000 % 60, s = ms / 1000 % 60, f = ms % 1000;
        std::snprintf(name, sizeof name, names[i % 8].c_str(), i + 1);
        const int n = std::snprintf(line, sizeof line, "%02u:%02u:%02u:%03u %s\r\n", h, m, s, f, name);
        out.write(line, n);
    }
}

// What the user waits for: the event loop has run and the view has laid out
// the rows and painted the visible ones.
void Settle()
{
    QApplication::processEvents();
    Widget(controls::RecordList(*g_window)).viewport()->repaint();
}

void Load(benchmark::State& state)
{
    for (auto _ : state) {
        controls::RecordList(*g_window).Items().LoadFromFile(g_file);
        Settle();
    }
    if (controls::RecordList(*g_window).Items().Count() < 2
        || Widget(controls::RecordList(*g_window)).verticalScrollBar()->maximum() == 0)
        state.SkipWithError("the list was not laid out");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::ifstream(g_file, std::ios::ate).tellg()));
}

void Save(benchmark::State& state)
{
    controls::RecordList(*g_window).Items().LoadFromFile(g_file);
    for (auto _ : state)
        controls::RecordList(*g_window).Items().SaveToFile(g_saved);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::ifstream(g_saved, std::ios::ate).tellg()));
}

// One jump of the scroll bar to anywhere in the list and the repaint that
// follows: what dragging the thumb costs per frame.
void Scroll(benchmark::State& state)
{
    controls::RecordList(*g_window).Items().LoadFromFile(g_file);
    Settle();
    QScrollBar* bar = Widget(controls::RecordList(*g_window)).verticalScrollBar();
    std::mt19937 random(2);
    for (auto _ : state) {
        bar->setValue(static_cast<int>(random() % static_cast<unsigned>(bar->maximum() + 1)));
        Widget(controls::RecordList(*g_window)).viewport()->repaint();
    }
}

BENCHMARK(Load)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(Scroll)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--make") == 0) {
        MakeRecords(argv[2], argc == 4 ? std::atoi(argv[3]) : kRecords);
        return 0;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    g_saved = dir.filePath("saved.txt").toStdString();
    if (argc > 1) {
        g_file = argv[1];
    } else {
        g_file = dir.filePath("records.txt").toStdString();
        MakeRecords(g_file);
    }

    TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle("Ketralune");
    application.CreateForm(g_window);
    Window(*g_window).show();
    Settle();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
