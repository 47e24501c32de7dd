#include "platform/posix/FileSave.h"

#include "platform/Exception.h"
#include "platform/posix/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// Saving keeps the file what it was: the same file behind every name it has
// (symbolic links, hard links), with its owner, group, mode and extended
// attributes (POSIX ACLs are extended attributes on Linux).
//
// The safe way is a new file written beside the old one and renamed onto it:
// a failure at any point leaves the old file untouched. That works only when
// the new file can become the same file to everyone who looks: one name, and
// an owner, group, mode and attributes that the saving user may give it.
// Otherwise the old file is overwritten in place, with the space for the new
// bytes claimed first, so a full disk still fails before an old byte is lost.
namespace platform::posix {
namespace {

// As many links in a chain as the kernel follows in one path.
constexpr int kMaxLinks = 40;

// Room for the temporary file's prefix and suffix within a name's 255 bytes.
constexpr size_t kMaxNameInTemporary = 200;

[[noreturn]] void Fail(const char* what, const std::string& path, int error = errno)
{
    throw Exception(std::string(what) + ": " + path + ": " + std::strerror(error));
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// --- Where the records go -------------------------------------------------

struct Target {
    std::string path;  // the name of the file itself, every link followed
    bool exists = false;
};

std::string LinkTarget(const std::string& link)
{
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
        if (n < 0)
            Fail("cannot read the link", link);
        if (static_cast<size_t>(n) < target.size()) {
            target.resize(static_cast<size_t>(n));
            break;
        }
        target.resize(target.size() * 2);  // perhaps cut off: again with more room
    }
    if (!target.empty() && target.front() == '/')
        return target;
    return FolderOf(link) + '/' + target;
}

// Follows symbolic links as far as they go, also when the last one points at
// nothing yet: the save then creates that file and the links keep pointing
// at it. Anything but a regular file at the end is refused.
Target FindTarget(const std::string& fileName)
{
    Target target{fileName};
    struct stat status {};
    for (int links = 0;; ++links) {
        if (::lstat(target.path.c_str(), &status) != 0) {
            if (errno != ENOENT)
                Fail("cannot look at", target.path);
            return target;
        }
        if (!S_ISLNK(status.st_mode))
            break;
        if (links == kMaxLinks)
            Fail("too many symbolic links", fileName, ELOOP);
        target.path = LinkTarget(target.path);
    }
    if (!S_ISREG(status.st_mode))
        Fail("not a regular file", target.path, EINVAL);
    target.exists = true;
    return target;
}

// The file that is there, open for reading and writing, as saving over it
// opens it: a file the user may not write is not saved over, whichever way
// the save then goes.
struct OldFile {
    explicit OldFile(const std::string& path);

    Descriptor fd;
    struct stat status {};
};

OldFile::OldFile(const std::string& path) : fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC))
{
    // Opened without blocking and checked on the descriptor itself, in case
    // something other than a regular file took the name meanwhile.
    if (!fd.Valid())
        Fail("cannot open", path);
    if (::fstat(fd.Get(), &status) != 0)
        Fail("cannot look at", path);
    if (!S_ISREG(status.st_mode))
        Fail("not a regular file", path, EINVAL);
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        Fail("cannot open", path);
}

// --- Writing ----------------------------------------------------------------

// Writes every byte from the descriptor's offset on, looping over short
// writes. Returns how many were written; fewer than all means a failure,
// which errno tells.
size_t WriteAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

// A rename is lasting only once the folder holding it is on disk too.
void SyncFolder(const std::string& folder)
{
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder one may write but not read cannot be opened to sync it; the
    // file's own bytes are on disk already.
    if (!dir.Valid())
        return;
    // Some file systems have nothing to sync for a folder and say EINVAL.
    if (::fsync(dir.Get()) != 0 && errno != EINVAL)
        Fail("cannot sync the folder", folder);
}

// --- Replacing: a new file renamed onto the old one -------------------------

// An empty file beside the target, removed again unless it was renamed onto
// the target. When it could not be created, Created() is false and Error()
// tells why.
class TemporaryFile {
public:
    TemporaryFile(const std::string& target, mode_t mode)
    {
        const std::string prefix = FolderOf(target) + "/." + NameOf(target).substr(0, kMaxNameInTemporary) + '.';
        static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::random_device random;
        std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string path = prefix;
            for (int i = 0; i < 8; ++i)
                path += kLetters[pick(random)];
            // The umask applies to the mode, as it would to the target itself.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd >= 0) {
                fd_.emplace(fd);
                path_ = std::move(path);
                return;
            }
            error_ = errno;
            if (error_ != EEXIST)
                return;
        }
    }
    ~TemporaryFile()
    {
        fd_.reset();
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Created() const { return !path_.empty(); }
    int Error() const { return error_; }
    int Get() const { return fd_->Get(); }
    const std::string& Path() const { return path_; }

    bool Close() { return fd_->Close(); }

    bool RenameOnto(const std::string& target)
    {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return false;
        path_.clear();
        return true;
    }

private:
    std::optional<Descriptor> fd_;
    int error_ = 0;
    std::string path_;
};

// Reads a value of unknown length through a call that gives the length when
// asked with an empty buffer, and fails with ERANGE should it grow meanwhile.
template <typename Read>
bool ReadSized(Read read, std::string& value)
{
    for (;;) {
        const ssize_t length = read(nullptr, 0);
        if (length < 0)
            return false;
        value.resize(static_cast<size_t>(length));
        // Asked again with no room, the call would only tell the length.
        if (length == 0)
            return true;
        const ssize_t n = read(value.data(), value.size());
        if (n >= 0) {
            value.resize(static_cast<size_t>(n));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

std::vector<std::string_view> SplitNames(std::string_view list)
{
    std::vector<std::string_view> names;
    while (!list.empty()) {
        const auto end = std::min(list.find('\0'), list.size());
        if (end > 0)
            names.push_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return names;
}

// Gives the new file exactly the old one's extended attributes: each of the
// old values, and none that the new file got from elsewhere (a folder's
// default ACL, say). False when any cannot be read or set.
bool CopyExtendedAttributes(int from, int to)
{
    std::string oldList;
    if (!ReadSized([&](char* buffer, size_t size) { return ::flistxattr(from, buffer, size); }, oldList))
        return errno == ENOTSUP;  // a file system without them: nothing to copy
    std::string newList;
    if (!ReadSized([&](char* buffer, size_t size) { return ::flistxattr(to, buffer, size); }, newList))
        return false;

    const auto oldNames = SplitNames(oldList);
    for (const auto name : SplitNames(newList)) {
        if (std::find(oldNames.begin(), oldNames.end(), name) == oldNames.end()
            && ::fremovexattr(to, std::string(name).c_str()) != 0)
            return false;
    }
    for (const auto name : oldNames) {
        const std::string key(name);
        std::string value;
        if (!ReadSized([&](char* buffer, size_t size) { return ::fgetxattr(from, key.c_str(), buffer, size); }, value)
            || ::fsetxattr(to, key.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// The rest of what makes the new file the old one to everyone who looks,
// given after the bytes are written: a write removes a file capability, and
// one by anyone but root also the set-user-ID and set-group-ID bits. The
// mode goes last, since setting an ACL changes it. Whether every part
// took is read back: some file systems ignore what they cannot keep.
bool TakeAttributesAndMode(int fd, const OldFile& old)
{
    const struct stat& was = old.status;
    struct stat now {};
    return CopyExtendedAttributes(old.fd.Get(), fd) && ::fchmod(fd, was.st_mode & 07777) == 0 && ::fstat(fd, &now) == 0
           && now.st_uid == was.st_uid && now.st_gid == was.st_gid && (now.st_mode & 07777) == (was.st_mode & 07777);
}

// Writes the records to a new file beside the target, makes it the same file
// as the old one, if there is one, and renames it onto the target's name.
// Until the rename the old file is untouched, and every failure removes the
// new one.
//
// Returns false, having changed nothing, when the new file could not become
// the same file as the old one: the user may not create a file in the
// folder, or may not give it the old owner, group, mode or attributes.
bool ReplaceAtomically(const std::string& target, const OldFile* old, std::string_view bytes)
{
    // While being written, an existing file's new records are readable by no
    // one who could not read the old ones.
    TemporaryFile temp(target, old ? 0600 : 0666);
    if (!temp.Created()) {
        if (old && (temp.Error() == EACCES || temp.Error() == EPERM))
            return false;
        Fail("cannot create a file beside", target, temp.Error());
    }
    // The owner first: it is what a user most often cannot give, so it is
    // found out before the bytes are written in vain.
    if (old && ::fchown(temp.Get(), old->status.st_uid, old->status.st_gid) != 0)
        return false;
    if (WriteAll(temp.Get(), bytes) < bytes.size())
        Fail("cannot write", temp.Path());
    if (old && !TakeAttributesAndMode(temp.Get(), *old))
        return false;
    if (::fsync(temp.Get()) != 0 || !temp.Close())
        Fail("cannot write", temp.Path());
    if (!temp.RenameOnto(target))
        Fail("cannot replace", target);
    SyncFolder(FolderOf(target));
    return true;
}

// --- Overwriting in place ---------------------------------------------------

// Gives the file back its old length after a failure that wrote none of the
// new bytes. Should this fail too, every byte within the old length is still
// an old one, and the failure worth reporting is the first.
void RestoreLength(int fd, off_t length)
{
    while (::ftruncate(fd, length) != 0 && errno == EINTR) {
    }
}

// Claims the blocks for the new bytes before any old byte is touched, so a
// full disk fails here and leaves the old file whole.
void ReserveSpace(int fd, off_t newSize, off_t oldSize, const std::string& path)
{
    if (newSize == 0)
        return;
    int error;
    do
        error = ::posix_fallocate(fd, 0, newSize);
    while (error == EINTR);
    if (error == 0)
        return;
    // A file system may have grown the file by what it got before it ran
    // out; cut back to the old length, so the old file stays byte for byte.
    RestoreLength(fd, oldSize);
    Fail("cannot reserve space", path, error);
}

// Overwrites the file's own bytes: the file keeps every name, its owner,
// group, mode and attributes, as it is the same file.
//
// A failure before the first byte is written leaves the old file whole. A
// failure after it (with the space reserved, only an I/O error can cause
// one) leaves a mix: the new bytes up to where it stopped, then the old
// bytes beyond them, with the length of the longer of the two.
void WriteInPlace(OldFile& old, const std::string& path, std::string_view bytes)
{
    const int fd = old.fd.Get();
    const auto newSize = static_cast<off_t>(bytes.size());
    ReserveSpace(fd, newSize, old.status.st_size, path);
    const size_t written = WriteAll(fd, bytes);
    if (written < bytes.size()) {
        const int error = errno;
        if (written == 0)
            RestoreLength(fd, old.status.st_size);
        Fail("cannot write", path, error);
    }
    if (::ftruncate(fd, newSize) != 0 || ::fsync(fd) != 0 || !old.fd.Close())
        Fail("cannot write", path);
}

}  // namespace

void SaveFile(const std::string& fileName, const std::string& bytes)
{
    const Target target = FindTarget(fileName);
    if (!target.exists) {
        // With nothing to keep, the new file is always written beside.
        ReplaceAtomically(target.path, nullptr, bytes);
        return;
    }
    OldFile old(target.path);
    // With more than one name, a new file would take only one of them.
    if (old.status.st_nlink == 1 && ReplaceAtomically(target.path, &old, bytes))
        return;
    WriteInPlace(old, target.path, bytes);
}

}  // namespace platform::posix
