/*
 * Reads a whole regular file into a string, refusing one whose reported size exceeds the caller's
 * limit, and passes saving on to posix::SaveFile; a failed read throws Exception with the file's
 * name.
 */
#include "platform/FileIo.h"

#include "platform/Exception.h"
#include "platform/posix/Descriptor.h"
#include "platform/posix/FileSave.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& fileName)
{
    throw Exception(what + ": " + fileName);
}

}  // namespace

std::string ReadRegularFile(const std::string& fileName, std::uint64_t memoryLimit)
{
    // Opened without blocking and checked on the open descriptor itself, so a
    // FIFO cannot freeze the window and nothing can be swapped in between.
    const posix::Descriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid())
        Fail("cannot open", fileName);
    const int fd = file.Get();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        Fail("not a regular file", fileName);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > memoryLimit)
        Fail("not enough memory to read", fileName);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(size));
    char buffer[1 << 16];
    // Only a read of 0 ends the loop, not the size from fstat, since the file may change length
    // meanwhile: 100,000 bytes can come as 65,536, then 34,464, then 0.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal before any byte arrived is no failure, so the same read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail("cannot read", fileName);
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

void SaveFile(const std::string& fileName, const std::string& bytes)
{
    posix::SaveFile(fileName, bytes);
}

}  // namespace platform
