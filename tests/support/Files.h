#pragma once

// Files for the record file tests: bytes in and out, and the awkward places a
// user can point a file dialog at (a full disk, a folder nobody may write, a
// FIFO, a machine short of memory).

#include "tests/support/BlockingGuard.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

inline std::string ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll().toStdString();
}

inline void WriteBytes(const QString& path, std::string_view bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

inline std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// What lstat says of the name; a name that is not there fails the test.
inline struct stat Status(const QString& path)
{
    struct stat st {};
    if (::lstat(Native(path).c_str(), &st) != 0)
        ADD_FAILURE() << "cannot look at " << path.toStdString();
    return st;
}

inline QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// File permissions apply to root only once its file-system identity is an
// ordinary user's; this thread takes one for as long as this lives.
class Unprivileged {
public:
    Unprivileged()
    {
        if (::geteuid() == 0)
            previous_ = ::setfsuid(65534);
    }
    ~Unprivileged()
    {
        if (previous_ >= 0)
            ::setfsuid(static_cast<uid_t>(previous_));
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    int previous_ = -1;
};

// A file system of the given size, mounted on a fresh folder while this
// lives: the nearest thing to a full disk. Mounting needs root.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes)
    {
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
        mounted_ = dir_.isValid() && ::mount("tmpfs", Native(dir_.path()).c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(Native(dir_.path()).c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// Guards a step that opens a FIFO: should the step block waiting for a
// writer, the guard opens the writing end after a while so the test ends
// and reports it, rather than hanging the suite.
class FifoWatch : public BlockingGuard {
public:
    explicit FifoWatch(const QString& fifo)
        : BlockingGuard([path = Native(fifo)] {
              const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (fd >= 0)
                  ::close(fd);
          })
    {}
};

// Runs work in a child process and gives its wait status.
template <class Work>
int InChild(Work work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    int status = -1;
    ::waitpid(child, &status, 0);
    return status;
}

inline bool MakeFifo(const QString& path)
{
    return ::mkfifo(Native(path).c_str(), 0666) == 0;
}

}  // namespace testing_support
