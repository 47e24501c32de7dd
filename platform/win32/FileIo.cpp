#include "platform/FileIo.h"

#include "platform/Exception.h"
#include "platform/win32/FileName.h"

#include <algorithm>
#include <random>
#include <utility>

#include "platform/win32/WindowsHeader.h"

// File names are UTF-8 in the program, as the file dialogs give them, so
// that a name in any script can be used whatever the system's code page; every
// call below takes the UTF-16 form the system keeps names in.
namespace platform {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& fileName, DWORD error = GetLastError())
{
    throw Exception(what + ": " + fileName + " (error " + std::to_string(error) + ")");
}

std::wstring Wide(const std::string& fileName)
{
    if (fileName.empty())
        Fail("no such file", fileName, ERROR_INVALID_NAME);
    auto wide = win32::WideFileName(fileName);
    if (!wide)
        Fail("not a file name", fileName, ERROR_INVALID_NAME);
    return *std::move(wide);
}

// Closes the handle however the work ends. Close() reports what a delayed
// write error says, which the destructor cannot.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle()
    {
        if (Valid())
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Get() const { return handle_; }
    bool Close() { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }
    void Reset(HANDLE handle)
    {
        if (Valid())
            CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_;
};

// What an open handle is: only a file on a disk is read or saved over.
// Devices such as NUL and CON are character devices; pipes and sockets are
// pipes; either could block a read or never end one.
BY_HANDLE_FILE_INFORMATION RegularFileInformation(HANDLE handle, const std::string& fileName)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK)
        Fail("not a regular file", fileName, ERROR_INVALID_FUNCTION);
    if (!GetFileInformationByHandle(handle, &info))
        Fail("cannot look at", fileName);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        Fail("not a regular file", fileName, ERROR_DIRECTORY);
    return info;
}

std::uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

// Writes every byte, in pieces a DWORD can count; false on the first short
// or failed write, with the error in GetLastError().
bool WriteAll(HANDLE handle, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data() + done, piece, &written, nullptr))
            return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += written;
    }
    return true;
}

std::wstring FolderOf(const std::wstring& path)
{
    const auto separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos)
        return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : std::wstring();
    return path.substr(0, separator + 1);
}

std::wstring NameOf(const std::wstring& path)
{
    const auto separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// A name beside the target that nothing has yet. Its length stays within a
// name's 255 characters.
std::wstring NameBeside(const std::wstring& target, const wchar_t* kind)
{
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kLetters) - 2);
    std::wstring name = FolderOf(target) + L"~" + NameOf(target).substr(0, 200) + L"." + kind;
    for (int i = 0; i < 8; ++i)
        name += kLetters[pick(random)];
    return name;
}

// The file the new bytes are written to, beside the target, deleted again
// unless it took the target's place.
class TemporaryFile {
public:
    TemporaryFile(const std::wstring& target, DWORD attributes, const std::string& fileName)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::wstring path = NameBeside(target, L"new");
            // Write-through: the bytes are on the disk by the time the name
            // is swapped, not merely in the cache.
            HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        attributes | FILE_FLAG_WRITE_THROUGH, nullptr);
            if (handle != INVALID_HANDLE_VALUE) {
                handle_.Reset(handle);
                path_ = std::move(path);
                return;
            }
            if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
        Fail("cannot create a file beside", fileName);
    }
    ~TemporaryFile()
    {
        if (handle_.Valid())
            handle_.Close();
        if (!path_.empty())
            DeleteFileW(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    HANDLE Get() const { return handle_.Get(); }
    const std::wstring& Path() const { return path_; }
    bool Close() { return handle_.Close(); }
    // It took the target's place: nothing left to delete.
    void Placed() { path_.clear(); }

private:
    Handle handle_;
    std::wstring path_;
};

struct Target {
    std::wstring path;  // the file itself, links followed
    bool exists = false;
    DWORD links = 0;
    // What the new file is created with: the old one's hidden, system and
    // archive marks, so that it looks as the old one did.
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
};

// Looks at what the name stands for without reading or locking it: a
// handle for attributes only is granted whatever another program shares.
Target FindTarget(const std::wstring& wide, const std::string& fileName)
{
    Handle handle(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.Valid()) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return Target{wide, false, 0, FILE_ATTRIBUTE_NORMAL};
        Fail("cannot look at", fileName);
    }
    const BY_HANDLE_FILE_INFORMATION info = RegularFileInformation(handle.Get(), fileName);
    // A read-only file is one its owner asked to keep. Replacing a file
    // needs the right to write it anyway; some implementations fail then
    // without saying why, so it is refused here with a reason.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        Fail("read-only file", fileName, ERROR_ACCESS_DENIED);
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                            | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD kept = info.dwFileAttributes & kKept;
    Target target{wide, true, info.nNumberOfLinks, kept ? kept : FILE_ATTRIBUTE_NORMAL};

    // A symbolic link keeps pointing at the file: the save goes to the file
    // the name leads to, since a replace would swap the link itself for a
    // plain file.
    const DWORD length = GetFinalPathNameByHandleW(handle.Get(), nullptr, 0, FILE_NAME_NORMALIZED);
    if (length > 0) {
        std::wstring path(length, L'\0');
        const DWORD n = GetFinalPathNameByHandleW(handle.Get(), path.data(), length, FILE_NAME_NORMALIZED);
        if (n > 0 && n < length) {
            path.resize(n);
            target.path = std::move(path);
        }
    }
    return target;
}

// A file with more than one name is overwritten in place, so that every
// name shows the new bytes. The length is set first, which claims the disk
// space, so a full disk fails before an old byte is touched.
void WriteInPlace(const Target& target, const std::string& fileName, const std::string& bytes)
{
    Handle file(CreateFileW(target.path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
    if (!file.Valid())
        Fail("cannot open", fileName);
    RegularFileInformation(file.Get(), fileName);
    LARGE_INTEGER oldSize{};
    if (!GetFileSizeEx(file.Get(), &oldSize))
        Fail("cannot look at", fileName);
    LARGE_INTEGER newSize{};
    newSize.QuadPart = static_cast<LONGLONG>(bytes.size());
    const LARGE_INTEGER start{};
    if (newSize.QuadPart > oldSize.QuadPart
        && (!SetFilePointerEx(file.Get(), newSize, nullptr, FILE_BEGIN) || !SetEndOfFile(file.Get()))) {
        const DWORD error = GetLastError();
        SetFilePointerEx(file.Get(), oldSize, nullptr, FILE_BEGIN);
        SetEndOfFile(file.Get());
        Fail("cannot reserve space", fileName, error);
    }
    if (!SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN) || !WriteAll(file.Get(), bytes)
        || !SetEndOfFile(file.Get()) || !FlushFileBuffers(file.Get()) || !file.Close())
        Fail("cannot write", fileName);
}

// The new bytes go to a file beside the target, which then takes the
// target's place in one step. Until then the old file is untouched, and
// any failure deletes the new one.
void Replace(const Target& target, const std::string& fileName, const std::string& bytes)
{
    TemporaryFile temp(target.path, target.attributes, fileName);
    if (!WriteAll(temp.Get(), bytes) || !FlushFileBuffers(temp.Get()) || !temp.Close())
        Fail("cannot write", fileName);
    if (!target.exists) {
        // No MOVEFILE_REPLACE_EXISTING: a file that appeared meanwhile is
        // someone else's and stays.
        if (!MoveFileExW(temp.Path().c_str(), target.path.c_str(), MOVEFILE_WRITE_THROUGH))
            Fail("cannot create", fileName);
        temp.Placed();
        return;
    }
    // The new file takes the old one's security, creation time and short
    // name (its marks it was created with: not every implementation of the
    // call carries them over). The call opens the old file for deleting, so
    // a program holding it open without sharing that keeps it as it is.
    // Should the swap fail halfway, the old file is under the backup name,
    // and goes back.
    const std::wstring backup = NameBeside(target.path, L"old");
    if (!ReplaceFileW(target.path.c_str(), temp.Path().c_str(), backup.c_str(), 0, nullptr, nullptr)) {
        const DWORD error = GetLastError();
        if (GetFileAttributesW(target.path.c_str()) == INVALID_FILE_ATTRIBUTES
            && GetFileAttributesW(backup.c_str()) != INVALID_FILE_ATTRIBUTES)
            MoveFileExW(backup.c_str(), target.path.c_str(), MOVEFILE_WRITE_THROUGH);
        Fail("cannot replace", fileName, error);
    }
    temp.Placed();
    DeleteFileW(backup.c_str());
}

}  // namespace

std::string ReadRegularFile(const std::string& fileName, std::uint64_t memoryLimit)
{
    // Others may read the file meanwhile but not change it.
    Handle file(CreateFileW(Wide(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid())
        Fail("cannot open", fileName);
    const std::uint64_t size = SizeOf(RegularFileInformation(file.Get(), fileName));
    if (size > memoryLimit || size > std::string().max_size())
        Fail("not enough memory to read", fileName, ERROR_NOT_ENOUGH_MEMORY);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        DWORD read = 0;
        if (!ReadFile(file.Get(), bytes.data() + done, piece, &read, nullptr))
            Fail("cannot read", fileName);
        if (read == 0)
            break;
        done += read;
    }
    bytes.resize(done);
    return bytes;
}

void SaveFile(const std::string& fileName, const std::string& bytes)
{
    const Target target = FindTarget(Wide(fileName), fileName);
    if (target.links > 1)
        WriteInPlace(target, fileName, bytes);
    else
        Replace(target, fileName, bytes);
}

}  // namespace platform
