/*
 * Reads and writes whole files, turning the failures it detects into an Exception that ends with
 * the file name. Reading checks the file's kind and size before taking the first byte, then loops
 * until a read returns 0. Saving goes to posix::SaveFile outside Windows; on Windows the bytes go
 * to a QSaveFile, which replaces the target only at commit().
 */
#include "FileIo.h"

#include "Exception.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef _WIN32
#include <QSaveFile>
#else
#include "PosixFileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

#ifdef _WIN32
QString NativePath(const std::string& fileName)
{
    // The byte array borrows fileName's characters without a copy; the decoded QString holds its
    // own.
    return QFile::decodeName(QByteArray::fromRawData(fileName.data(), static_cast<qsizetype>(fileName.size())));
}
#endif

[[noreturn]] void Fail(const std::string& what, const std::string& fileName)
{
    throw Exception(what + ": " + fileName);
}

}  // namespace

std::string ReadRegularFile(const std::string& fileName, std::uint64_t memoryLimit)
{
    QFile file;
#ifndef _WIN32
    // Opened without blocking and checked on the open descriptor itself, so a
    // FIFO cannot freeze the window and nothing can be swapped in between.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        Fail("cannot open", fileName);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail("not a regular file", fileName);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Once this succeeds, file owns fd and closes it when destroyed, also when a later step
    // throws.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Fail("cannot open", fileName);
    }
#else
    file.setFileName(NativePath(fileName));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        Fail("cannot open", fileName);
#endif
    // A negative size would turn huge as an unsigned number, so it is raised to 0 first.
    const auto size = static_cast<std::uint64_t>(std::max<qint64>(file.size(), 0));
    if (size > memoryLimit)
        Fail("not enough memory to read", fileName);
    std::string bytes;
    // Only a head start: the loop below reads to the end whatever size was reported.
    bytes.reserve(static_cast<size_t>(size));
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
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
#ifndef _WIN32
    posix::SaveFile(fileName, bytes);
#else
    const QString path = NativePath(fileName);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        Fail("not a regular file", fileName);

    QSaveFile file(path);
    // Without the fallback, open() fails where no temporary file can be made beside the target,
    // rather than writing over the old file directly.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        Fail("cannot create", fileName);
    // A write on a full disk can report fewer bytes without an error; commit()
    // would then put the cut file in place, so every count is checked here.
    const char* data = bytes.data();
    qint64 left = static_cast<qint64>(bytes.size());
    while (left > 0) {
        const qint64 n = file.write(data, left);
        if (n <= 0) {
            file.cancelWriting();
            Fail("cannot write", fileName);
        }
        data += n;
        left -= n;
    }
    // flush() pushes out what is still buffered, so a late write error shows before commit()
    // replaces the target.
    const bool written = file.flush() && file.error() == QFileDevice::NoError;
    if (!written) {
        file.cancelWriting();
        Fail("cannot write", fileName);
    }
    if (!file.commit())
        Fail("cannot write", fileName);
#endif
}

}  // namespace platform

