// Starts a program, waits until it maps a top-level window with a given title,
// then closes that window as a window manager does for its close button
// (a WM_DELETE_WINDOW client message) and waits for the program to exit.
//
//   x11_probe [--title TITLE] [--timeout SECONDS] [--hold MS] -- PROGRAM [ARGS...]
//
// Prints one line:
//   mapped_ms=… cpu_ms=… runq_ms=… rss_mapped_kib=… rss_held_kib=… exit_ms=… exit_code=…
// mapped_ms runs from just before the fork to the MapNotify; cpu_ms and
// runq_ms are the program's time on a CPU and waiting for one until then;
// exit_ms runs from the close message to the exit. --hold keeps the window open that long before
// closing it, for the later resident-memory reading. The probe exits 0 only
// when the program exited by itself with code 0 in time.
//
// The root window's SubstructureNotify is selected before the fork, so no map
// can slip past; with no window manager, top-level windows are children of
// the root.

#include <X11/Xlib.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Options {
    std::string title = "Ketralune";
    double timeoutSeconds = 20;
    int holdMs = 0;
    std::vector<char*> command;
};

[[noreturn]] void Usage()
{
    std::fprintf(stderr, "usage: x11_probe [--title TITLE] [--timeout SECONDS] [--hold MS] -- PROGRAM [ARGS...]\n");
    std::exit(2);
}

Options Parse(int argc, char** argv)
{
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc)
            Usage();
        if (arg == "--title")
            options.title = argv[++i];
        else if (arg == "--timeout")
            options.timeoutSeconds = std::atof(argv[++i]);
        else if (arg == "--hold")
            options.holdMs = std::atoi(argv[++i]);
        else
            Usage();
    }
    for (; i < argc; ++i)
        options.command.push_back(argv[i]);
    if (options.command.empty() || options.timeoutSeconds <= 0)
        Usage();
    options.command.push_back(nullptr);
    return options;
}

// The title as a window manager would show it: _NET_WM_NAME (UTF-8) first,
// then the older WM_NAME.
std::string WindowTitle(Display* display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data) {
        if (type == utf8 && format == 8)
            title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

// Time the program's threads have run, and have waited to run on a busy
// machine, in milliseconds (from the scheduler's per-thread accounting).
struct SchedTimes {
    double runMs = -1;
    double waitMs = -1;
};

SchedTimes Sched(pid_t pid)
{
    SchedTimes total{0, 0};
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return {};
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        double run = 0, wait = 0;
        if (stat >> run >> wait) {
            total.runMs += run / 1e6;
            total.waitMs += wait / 1e6;
        }
    }
    closedir(dir);
    return total;
}

long ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// A window that went away, or any other protocol error, must not end the
// probe: the program it watches may be closing windows of its own.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

class Probe {
public:
    Probe(Display* display, const Options& options) : display_(display), options_(options) {}

    int Run()
    {
        const Window root = DefaultRootWindow(display_);
        XSelectInput(display_, root, SubstructureNotifyMask);
        XSync(display_, False);

        const Clock::time_point started = Clock::now();
        const pid_t parent = getpid();
        child_ = fork();
        if (child_ < 0) {
            std::perror("x11_probe: fork");
            return 2;
        }
        if (child_ == 0) {
            // Never outlive a probe that was killed by a time-out.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(127);
            close(ConnectionNumber(display_));
            execvp(options_.command[0], options_.command.data());
            std::perror("x11_probe: exec");
            _exit(127);
        }

        const std::optional<Window> window = WaitForWindow(started);
        if (!window) {
            Report(-1, {}, -1, -1, -1);
            return Fail("no window titled \"" + options_.title + "\" was mapped");
        }
        const double mappedMs = MsSince(started);
        const SchedTimes sched = Sched(child_);
        const long rssMapped = ResidentKiB(child_);

        long rssHeld = -1;
        if (options_.holdMs > 0) {
            if (WaitForExit(Clock::now() + std::chrono::milliseconds(options_.holdMs))) {
                Report(mappedMs, sched, rssMapped, -1, -1);
                return Fail("the program exited before its window was closed");
            }
            rssHeld = ResidentKiB(child_);
        }

        SendDelete(*window);
        const Clock::time_point closed = Clock::now();
        if (!WaitForExit(closed + Timeout())) {
            Report(mappedMs, sched, rssMapped, rssHeld, -1);
            return Fail("the program did not exit after its window was closed");
        }
        const double exitMs = MsSince(closed);
        Report(mappedMs, sched, rssMapped, rssHeld, exitMs);
        if (!WIFEXITED(status_)) {
            std::fprintf(stderr, "x11_probe: the program ended by signal %d\n", WTERMSIG(status_));
            return 1;
        }
        return WEXITSTATUS(status_) == 0 ? 0 : 1;
    }

private:
    std::chrono::milliseconds Timeout() const
    {
        return std::chrono::milliseconds(static_cast<long>(options_.timeoutSeconds * 1000));
    }

    bool Matches(Window window) { return WindowTitle(display_, window) == options_.title; }

    std::optional<Window> WaitForWindow(Clock::time_point started)
    {
        const Clock::time_point deadline = started + Timeout();
        // Mapped windows whose title did not match (yet): a title set after
        // the map arrives as a property change.
        std::set<Window> watched;
        while (Clock::now() < deadline) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect) {
                    const Window window = event.xmap.window;
                    if (Matches(window))
                        return window;
                    XSelectInput(display_, window, PropertyChangeMask);
                    watched.insert(window);
                } else if (event.type == PropertyNotify && watched.count(event.xproperty.window)) {
                    if (Matches(event.xproperty.window))
                        return event.xproperty.window;
                } else if (event.type == UnmapNotify || event.type == DestroyNotify) {
                    watched.erase(event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window);
                }
            }
            if (Exited())
                return std::nullopt;
            Poll(deadline);
        }
        return std::nullopt;
    }

    void Poll(Clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        // Short slices, so that an early exit of the program is seen soon.
        poll(&fd, 1, static_cast<int>(std::clamp<long>(left, 0, 20)));
    }

    void SendDelete(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

    bool Exited()
    {
        if (reaped_)
            return true;
        if (waitpid(child_, &status_, WNOHANG) == child_)
            reaped_ = true;
        return reaped_;
    }

    // True once the program has exited; false at the deadline.
    bool WaitForExit(Clock::time_point deadline)
    {
        while (!Exited()) {
            if (Clock::now() >= deadline)
                return false;
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
            }
            Poll(deadline);
        }
        return true;
    }

    int Fail(const std::string& why)
    {
        std::fprintf(stderr, "x11_probe: %s\n", why.c_str());
        if (!Exited()) {
            kill(child_, SIGKILL);
            waitpid(child_, &status_, 0);
            reaped_ = true;
        }
        return 1;
    }

    void Report(double mappedMs, SchedTimes sched, long rssMapped, long rssHeld, double exitMs)
    {
        const int code = reaped_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
        std::printf("mapped_ms=%.1f cpu_ms=%.1f runq_ms=%.1f rss_mapped_kib=%ld rss_held_kib=%ld exit_ms=%.1f "
                    "exit_code=%d\n",
                    mappedMs, sched.runMs, sched.waitMs, rssMapped, rssHeld, exitMs, code);
        std::fflush(stdout);
    }

    Display* display_;
    const Options& options_;
    pid_t child_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_probe: cannot open display \"%s\"\n", XDisplayName(nullptr));
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const int result = Probe(display, options).Run();
    XCloseDisplay(display);
    return result;
}
