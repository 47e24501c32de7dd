#pragma once

// Runs outside_reader (OutsideReader.cpp), which is built beside the tests,
// on a window of the test's, and gives back the lines it printed. The event
// loop runs meanwhile: the window answers the other process's messages and
// calls as it does a screen reader's.

#include "tests/support/win32/Native.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// outside_reader running with the arguments given after its name.
class OutsideReader {
public:
    explicit OutsideReader(const std::wstring& arguments) : arguments_(arguments)
    {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring program(self);
        program.resize(program.find_last_of(L"\\/") + 1);
        program += L"outside_reader.exe";
        std::wstring command = L"\"" + program + L"\" " + arguments;

        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE writeEnd = nullptr;
        // Room for all it prints: it never waits for the test to read.
        if (!CreatePipe(&readEnd_, &writeEnd, &inherited, 1 << 20)) {
            ADD_FAILURE() << "no pipe (error " << GetLastError() << ")";
            readEnd_ = nullptr;
            return;
        }
        SetHandleInformation(readEnd_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        startup.hStdError = writeEnd;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        started_ = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                  nullptr, &startup, &process_);
        CloseHandle(writeEnd);
        if (!started_)
            ADD_FAILURE() << "outside_reader.exe did not start (error " << GetLastError() << ")";
    }
    OutsideReader(const OutsideReader&) = delete;
    OutsideReader& operator=(const OutsideReader&) = delete;
    ~OutsideReader()
    {
        if (started_) {
            TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        if (readEnd_)
            CloseHandle(readEnd_);
    }

    bool Started() const { return started_; }
    bool Ended() const { return !started_ || WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

    // Waits until it has ended (the event loop running), then gives back the
    // lines it printed.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        if (!started_)
            return lines;
        const bool ended = driver::WaitFor([&] { return Ended(); }, std::chrono::seconds(30));
        EXPECT_TRUE(ended) << "outside_reader.exe is still running";
        if (!ended)
            TerminateProcess(process_.hProcess, 1);
        DWORD exitCode = 0;
        GetExitCodeProcess(process_.hProcess, &exitCode);
        EXPECT_EQ(exitCode, 0u) << "outside_reader.exe " << std::string(arguments_.begin(), arguments_.end());

        std::string output;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(readEnd_, buffer, sizeof buffer, &got, nullptr) && got > 0)
            output.append(buffer, got);
        std::istringstream text(output);
        for (std::string line; std::getline(text, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

private:
    std::wstring arguments_;
    HANDLE readEnd_ = nullptr;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

inline std::wstring HexHandle(HWND window)
{
    wchar_t handle[32] = {};
    std::swprintf(handle, 32, L"%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return handle;
}

inline std::vector<std::string> ReadFromOutside(const char* what, HWND window)
{
    OutsideReader reader(std::wstring(what, what + std::char_traits<char>::length(what)) + L" " + HexHandle(window));
    return reader.Lines();
}

// What the system tells another program, hooked to the window's events from
// outside as a screen reader is, from the time it is made to the time Heard
// is called: "focus|selection|name WINDOW OBJECT CHILD", WINDOW the handle
// in hexadecimal (HexHandle), "name" followed by the name read then.
class EventsFromOutside {
public:
    explicit EventsFromOutside(HWND window)
        : tag_(std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++made_)),
          ready_(CreateEventW(nullptr, TRUE, FALSE, Named(L"ready").c_str())),
          stop_(CreateEventW(nullptr, TRUE, FALSE, Named(L"stop").c_str())),
          reader_(L"events " + HexHandle(window) + L" " + Named(L"ready") + L" " + Named(L"stop"))
    {
        hooked_ = reader_.Started()
                  && driver::WaitFor([&] { return WaitForSingleObject(ready_, 0) == WAIT_OBJECT_0 || reader_.Ended(); },
                                     std::chrono::seconds(30))
                  && !reader_.Ended();
        EXPECT_TRUE(hooked_) << "outside_reader.exe did not hook the window's events";
    }
    EventsFromOutside(const EventsFromOutside&) = delete;
    EventsFromOutside& operator=(const EventsFromOutside&) = delete;
    ~EventsFromOutside()
    {
        CloseHandle(ready_);
        CloseHandle(stop_);
    }

    bool Hooked() const { return hooked_; }

    std::vector<std::string> Heard()
    {
        SetEvent(stop_);
        return reader_.Lines();
    }

private:
    std::wstring Named(const wchar_t* what) const
    {
        return L"ketralune-outside-reader-" + std::wstring(what) + L"-" + tag_;
    }

    static inline int made_ = 0;
    std::wstring tag_;
    HANDLE ready_;
    HANDLE stop_;
    OutsideReader reader_;
    bool hooked_ = false;
};

}  // namespace testing_support
