// The memory a load takes: the real window, shown, loads FILE into its list
// and lays it out; the peak resident memory on the way (VmHWM, its mark
// reset just before) and what stays resident afterwards, each less the
// resident memory before the load.
//
//   load_memory FILE               the whole load, through the list
//   load_memory --read-only FILE   only reading the file into memory: the
//                                  least any load of it needs
//
// Prints: file bytes, peak and retained bytes over the start, milliseconds.
// bench/load_memory.sh runs it on files of several kinds and sizes.

#include "platform/Application.h"
#include "tests/support/qt/Native.h"
#include "platform/FileIo.h"
#include "app/Unit1.h"
#include "tests/app/Controls.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using platform::qt::Widget;
using platform::qt::Window;

long long StatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atoll(line.c_str() + std::strlen(key)) * 1024;
    return -1;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace

int main(int argc, char** argv)
{
    const bool readOnly = argc == 3 && std::strcmp(argv[1], "--read-only") == 0;
    if (argc != 2 && !readOnly) {
        std::fprintf(stderr, "usage: load_memory [--read-only] FILE\n");
        return 2;
    }
    const std::string file = argv[argc - 1];
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle("Ketralune");
    application.CreateForm(Form1);
    Window(*Form1).show();
    QApplication::processEvents();

    const long long before = StatusBytes("VmRSS:");
    ResetPeak();
    QElapsedTimer clock;
    clock.start();
    long long bytes = 0;
    try {
        if (readOnly) {
            bytes = static_cast<long long>(platform::ReadRegularFile(file).size());
        } else {
            controls::RecordList(*Form1).Items().LoadFromFile(file);
            QApplication::processEvents();
            Widget(controls::RecordList(*Form1)).viewport()->repaint();
            bytes = static_cast<long long>(std::ifstream(file, std::ios::ate | std::ios::binary).tellg());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "load_memory: %s\n", error.what());
        return 1;
    }
    const long long ms = clock.elapsed();
    const long long peak = StatusBytes("VmHWM:") - before;
    const long long retained = StatusBytes("VmRSS:") - before;
    std::printf("%lld %lld %lld %lld\n", bytes, peak, retained, ms);
    return 0;
}
