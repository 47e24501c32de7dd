#include "FileIo.h"

#include "Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

QString NativePath(const std::string& fileName)
{
    return QFile::decodeName(QByteArray::fromRawData(fileName.data(), static_cast<qsizetype>(fileName.size())));
}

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
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Fail("cannot open", fileName);
    }
#else
    file.setFileName(NativePath(fileName));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        Fail("cannot open", fileName);
#endif
    const auto size = static_cast<std::uint64_t>(std::max<qint64>(file.size(), 0));
    if (size > memoryLimit)
        Fail("not enough memory to read", fileName);
    std::string bytes;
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

void WriteFileAtomically(const std::string& fileName, const std::string& bytes)
{
    const QString path = NativePath(fileName);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        Fail("not a regular file", fileName);

    QSaveFile file(path);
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
    bool written = file.flush() && file.error() == QFileDevice::NoError;
#ifndef _WIN32
    // QSaveFile renames without syncing: after a power cut the new name could
    // point at data never written, and a delayed write error would go unseen.
    written = written && ::fdatasync(file.handle()) == 0;
#endif
    if (!written) {
        file.cancelWriting();
        Fail("cannot write", fileName);
    }
    if (!file.commit())
        Fail("cannot write", fileName);
}

}  // namespace platform

