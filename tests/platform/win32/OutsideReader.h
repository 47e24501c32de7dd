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

inline std::vector<std::string> ReadFromOutside(const char* what, HWND window)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring program(self);
    program.resize(program.find_last_of(L"\\/") + 1);
    program += L"outside_reader.exe";
    wchar_t handle[32] = {};
    std::swprintf(handle, 32, L"%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    std::wstring command = L"\"" + program + L"\" " + std::wstring(what, what + std::char_traits<char>::length(what))
                           + L" " + handle;

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    // Room for all it prints: it never waits for the test to read.
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 1 << 20)) {
        ADD_FAILURE() << "no pipe (error " << GetLastError() << ")";
        return {};
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    std::vector<std::string> lines;
    if (!started) {
        ADD_FAILURE() << "outside_reader.exe did not start (error " << GetLastError() << ")";
        CloseHandle(readEnd);
        return lines;
    }
    const bool ended = driver::WaitFor(
        [&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, std::chrono::seconds(30));
    EXPECT_TRUE(ended) << "outside_reader.exe is still running";
    if (!ended)
        TerminateProcess(process.hProcess, 1);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u) << "outside_reader.exe " << what;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    CloseHandle(readEnd);
    std::istringstream text(output);
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace testing_support
