// A minimal body so the Windows program links; the full one comes with the
// Windows text and file work.
#include "platform/FileIo.h"

#include "platform/Exception.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace platform {

namespace {

struct Handle {
    HANDLE h;
    ~Handle()
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};

}  // namespace

std::string ReadRegularFile(const std::string& fileName, std::uint64_t memoryLimit)
{
    const Handle file{CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.h == INVALID_HANDLE_VALUE)
        throw Exception("cannot open " + fileName);
    LARGE_INTEGER size{};
    if (GetFileType(file.h) != FILE_TYPE_DISK || !GetFileSizeEx(file.h, &size))
        throw Exception(fileName + " is not a regular file");
    if (static_cast<std::uint64_t>(size.QuadPart) > memoryLimit)
        throw Exception(fileName + " is too large");
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!ReadFile(file.h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)
                           || read != bytes.size()))
        throw Exception("cannot read " + fileName);
    return bytes;
}

void SaveFile(const std::string& fileName, const std::string& bytes)
{
    const std::string temporary = fileName + ".new";
    {
        const Handle file{CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr)};
        if (file.h == INVALID_HANDLE_VALUE)
            throw Exception("cannot write " + fileName);
        DWORD written = 0;
        if ((!bytes.empty() && (!WriteFile(file.h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
                                || written != bytes.size()))
            || !FlushFileBuffers(file.h)) {
            DeleteFileA(temporary.c_str());
            throw Exception("cannot write " + fileName);
        }
    }
    if (!MoveFileExA(temporary.c_str(), fileName.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temporary.c_str());
        throw Exception("cannot write " + fileName);
    }
}

}  // namespace platform
