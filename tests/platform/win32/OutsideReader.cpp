// Another program, as a screen reader or an automation tool is: it reads a
// window of the tests' from its own process, the way such tools read a
// standard list box and any control's accessibility object, and prints what
// it got, one line each, UTF-8:
//   outside_reader rows WINDOW   "count N", then "wide TEXT" for each row
//   outside_reader name WINDOW   "name TEXT" of the control's client object
//   outside_reader text WINDOW   "text TEXT", the window's text (WM_GETTEXT)
//   outside_reader events WINDOW READY STOP
//                                what the system tells a screen reader of the
//                                window and its controls, as it happens, one
//                                "focus|selection|name WINDOW OBJECT CHILD"
//                                each ("name" then gives the name it reads
//                                now), from the time it sets the event named
//                                READY until the one named STOP is set
// WINDOW is the window's handle in hexadecimal.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "tests/support/win32/AccessibleText.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Utf8(const wchar_t* text, size_t length)
{
    if (length == 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

int Rows(HWND list)
{
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    std::printf("count %lld\n", static_cast<long long>(count));
    for (WPARAM row = 0; static_cast<LRESULT>(row) < count; ++row) {
        const auto length = SendMessageW(list, LB_GETTEXTLEN, row, 0);
        if (length < 0) {
            std::printf("wide error\n");
            continue;
        }
        std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
        const auto copied = SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(wide.data()));
        std::printf("wide %s\n", copied < 0 ? "error" : Utf8(wide.data(), static_cast<size_t>(copied)).c_str());
    }
    return 0;
}

int Text(HWND window)
{
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length < 0 ? 0 : length) + 1, L'\0');
    const auto copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    std::printf("text %s\n", Utf8(text.data(), static_cast<size_t>(copied < 0 ? 0 : copied)).c_str());
    return 0;
}

int Name(HWND window)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 3;
    const auto name = testing_support::ReadAccessible(window, &IAccessible::get_accName);
    if (name)
        std::printf("name %s\n", Utf8(name->data(), name->size()).c_str());
    CoUninitialize();
    return name ? 0 : 4;
}

HWND watched = nullptr;

void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (!window || (window != watched && !IsChild(watched, window)))
        return;
    const char* kind = event == EVENT_OBJECT_FOCUS        ? "focus"
                       : event == EVENT_OBJECT_SELECTION  ? "selection"
                       : event == EVENT_OBJECT_NAMECHANGE ? "name"
                                                          : nullptr;
    if (!kind)
        return;
    std::printf("%s %llx %ld %ld", kind, static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
                static_cast<long>(object), static_cast<long>(child));
    if (event == EVENT_OBJECT_NAMECHANGE) {
        const auto name = testing_support::ReadAccessible(window, &IAccessible::get_accName);
        std::printf(" %s", name ? Utf8(name->data(), name->size()).c_str() : "?");
    }
    std::printf("\n");
}

// Hooked from outside the window's process, as screen readers hook: the
// events come as messages to this thread, read while it waits.
int Events(HWND window, const char* ready, const char* stop)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 3;
    watched = window;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HANDLE readyEvent = OpenEventA(EVENT_MODIFY_STATE, FALSE, ready);
    HANDLE stopEvent = OpenEventA(SYNCHRONIZE, FALSE, stop);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr, &Heard, process, 0,
                                         WINEVENT_OUTOFCONTEXT);
    if (!readyEvent || !stopEvent || !hook)
        return 6;
    SetEvent(readyEvent);
    MSG message;
    for (bool stopped = false; !stopped;) {
        stopped = MsgWaitForMultipleObjects(1, &stopEvent, FALSE, 30000, QS_ALLINPUT) != WAIT_OBJECT_0 + 1;
        // What came before the stop is still read.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    CloseHandle(readyEvent);
    CloseHandle(stopEvent);
    CoUninitialize();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (argc != (what == "events" ? 5 : 3)) {
        std::fprintf(stderr,
                     "usage: outside_reader rows|name|text WINDOW, or outside_reader events WINDOW READY STOP\n");
        return 2;
    }
    auto* window = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::strtoull(argv[2], nullptr, 16)));
    if (!IsWindow(window))
        return 5;
    const int result = what == "rows"     ? Rows(window)
                       : what == "name"   ? Name(window)
                       : what == "text"   ? Text(window)
                       : what == "events" ? Events(window, argv[3], argv[4])
                                          : 2;
    std::fflush(stdout);
    return result;
}
