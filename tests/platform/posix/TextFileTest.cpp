#include "platform/ListBox.h"
#include "platform/Exception.h"
#include "platform/FileIo.h"
#include "platform/Form.h"
#include "tests/support/qt/Native.h"
#include "tests/support/Files.h"

#include <QIdentityProxyModel>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <linux/capability.h>
#include <spawn.h>
#include <sys/xattr.h>

namespace {

using namespace std::string_literals;
using testing_support::Native;
using testing_support::ReadBytes;
using testing_support::Status;
using testing_support::WriteBytes;

// A POSIX ACL as Linux keeps it in an extended attribute: a version, then
// entries of tag, permissions and user or group ID, in tag order.
struct AclEntry {
    uint16_t tag;
    uint16_t permissions;
    uint32_t id;
};

std::string Acl(std::initializer_list<AclEntry> entries)
{
    std::string value;
    const auto append = [&](auto number) {
        for (size_t i = 0; i < sizeof number; ++i)
            value += static_cast<char>((number >> (8 * i)) & 0xff);
    };
    append(uint32_t{2});
    for (const auto& entry : entries) {
        append(entry.tag);
        append(entry.permissions);
        append(entry.id);
    }
    return value;
}

std::string Attribute(const std::string& file, const char* name)
{
    char value[256];
    const ssize_t n = ::getxattr(file.c_str(), name, value, sizeof value);
    if (n < 0) {
        ADD_FAILURE() << "no attribute " << name;
        return {};
    }
    return std::string(value, static_cast<size_t>(n));
}

class LinuxFileIo : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// Files of other owners can be made by root only; CI runs these tests as root.
constexpr const char* kNeedsRoot = "needs root, to give files to other owners";

TEST_F(LinuxFileIo, ReadFailsOnAFileItMayNotRead)
{
    WriteBytes(Path("secret"), "a\r\n");
    QFile::setPermissions(dir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(Path("secret"), QFile::WriteOwner);
    testing_support::Unprivileged user;
    EXPECT_THROW(platform::ReadRegularFile(Native(Path("secret"))), Exception);
}

// A file that only the saving user could have made stays as it was in
// every respect but its bytes; the new bytes arrive through a new file
// renamed onto the old name, so a new inode shows that path was taken.
TEST_F(LinuxFileIo, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNeedsRoot;
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    const Case cases[] = {
        {"someone else's", 1234, 5678, 0640},
        {"root's, readable by others only", 0, 0, 0604},
        // Giving a file away clears these two bits; they must be set after.
        {"set-user-ID and set-group-ID", 1234, 5678, 06750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("list.txt"), std::string(10'000, 'x'));
        ASSERT_EQ(::chown(Native(Path("list.txt")).c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(Native(Path("list.txt")).c_str(), c.mode), 0);
        const ino_t oldInode = Status(Path("list.txt")).st_ino;

        platform::SaveFile(Native(Path("list.txt")), "short\r\n");

        EXPECT_EQ(ReadBytes(Path("list.txt")), "short\r\n");
        const struct stat now = Status(Path("list.txt"));
        EXPECT_EQ(now.st_uid, c.owner);
        EXPECT_EQ(now.st_gid, c.group);
        EXPECT_EQ(now.st_mode & 07777, c.mode);
        EXPECT_NE(now.st_ino, oldInode);
        EXPECT_EQ(testing_support::Entries(dir.path()), QStringList{"list.txt"});
    }
}

// A write to a file takes away what could give its reader more rights: its
// capabilities, whoever writes, and its set-user-ID and set-group-ID bits,
// unless root writes. The new file gets them after its bytes, so that the
// saved file keeps them.
TEST_F(LinuxFileIo, WhatAWriteTakesAwayIsGivenToTheNewFileAfterItsBytes)
{
    // Version 2, CAP_NET_BIND_SERVICE permitted and effective.
    vfs_cap_data data{};
    data.magic_etc = VFS_CAP_REVISION_2 | VFS_CAP_FLAGS_EFFECTIVE;
    data.data[0].permitted = 1u << CAP_NET_BIND_SERVICE;
    const std::string capability(reinterpret_cast<const char*>(&data), sizeof data);
    struct Case {
        const char* name;
        bool byTheUser;  // else by root
        mode_t mode;
        bool hasCapability;
    };
    const Case cases[] = {
        {"the user's own set-user-ID and set-group-ID file, saved by that user", true, 06750, false},
        {"a program with a capability, saved by root", false, 0755, true},
    };
    const bool root = ::geteuid() == 0;
    // Reachable and writable for the user the first case takes on.
    ASSERT_EQ(::chmod(Native(dir.path()).c_str(), 0755), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(::chmod(Native(Path("folder")).c_str(), 0777), 0);
    const std::string file = Native(Path("folder/list.txt"));
    QString skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hasCapability && !root) {
            skipped += QString(c.name) + ": giving a file a capability needs root. ";
            continue;
        }
        WriteBytes(Path("folder/list.txt"), std::string(1000, 'o'));
        if (c.byTheUser && root) {
            // The user that Unprivileged takes on, in root's group, which is
            // the group its files are made with.
            ASSERT_EQ(::chown(file.c_str(), 65534, 0), 0);
        }
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (c.hasCapability) {
            ASSERT_EQ(::setxattr(file.c_str(), "security.capability", capability.data(), capability.size(), 0), 0)
                << std::strerror(errno);
        }
        const struct stat was = Status(Path("folder/list.txt"));
        if (c.byTheUser) {
            testing_support::Unprivileged user;
            EXPECT_NO_THROW(platform::SaveFile(file, "new\r\n"));
        } else {
            EXPECT_NO_THROW(platform::SaveFile(file, "new\r\n"));
        }

        EXPECT_EQ(ReadBytes(Path("folder/list.txt")), "new\r\n");
        const struct stat now = Status(Path("folder/list.txt"));
        EXPECT_NE(now.st_ino, was.st_ino) << "not replaced";
        EXPECT_EQ(now.st_mode & 07777, c.mode);
        EXPECT_EQ(now.st_uid, was.st_uid);
        EXPECT_EQ(now.st_gid, was.st_gid);
        if (c.hasCapability) {
            EXPECT_TRUE(Attribute(file, "security.capability") == capability);
        }
        EXPECT_EQ(testing_support::Entries(Path("folder")), QStringList{"list.txt"});
        ASSERT_TRUE(QFile::remove(Path("folder/list.txt")));
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
}

TEST_F(LinuxFileIo, ANewFileGetsTheModeTheUmaskLeaves)
{
    const mode_t previous = ::umask(027);
    platform::SaveFile(Native(Path("new.txt")), "a\r\n");
    ::umask(previous);

    EXPECT_EQ(ReadBytes(Path("new.txt")), "a\r\n");
    EXPECT_EQ(Status(Path("new.txt")).st_mode & 07777, 0640u);
    EXPECT_EQ(testing_support::Entries(dir.path()), QStringList{"new.txt"});
}

// An empty list too, which has no space to claim.
TEST_F(LinuxFileIo, EveryNameOfAHardLinkedFileShowsTheNewBytes)
{
    for (const std::string& saved : {"new\r\n"s, ""s}) {
        SCOPED_TRACE(saved.empty() ? "an empty list" : "a record");
        WriteBytes(Path("list.txt"), "old\r\n");
        ASSERT_EQ(::link(Native(Path("list.txt")).c_str(), Native(Path("other.txt")).c_str()), 0);

        EXPECT_NO_THROW(platform::SaveFile(Native(Path("list.txt")), saved));

        EXPECT_EQ(ReadBytes(Path("other.txt")), saved);
        EXPECT_EQ(Status(Path("other.txt")).st_ino, Status(Path("list.txt")).st_ino);
        EXPECT_EQ(Status(Path("list.txt")).st_nlink, 2u);
        EXPECT_EQ(testing_support::Entries(dir.path()), (QStringList{"list.txt", "other.txt"}));
        ASSERT_TRUE(QFile::remove(Path("other.txt")));
    }
}

// A user who may write the file but could not make a new one just like it
// gets the file overwritten in place: same inode, same owner, group and mode.
TEST_F(LinuxFileIo, AFileTheUserMayWriteButNotRemakeIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNeedsRoot;
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t owner;
        gid_t group;
        std::string old;
        std::string saved;
    };
    const Case cases[] = {
        // The user could make the new file but not give it to its owner.
        {"someone else's file", 0777, 1234, 5678, "old\r\n", std::string(100'000, 'n')},
        {"an empty list over someone else's file", 0777, 1234, 5678, "old\r\n", ""},
        // The user may not make a new file beside it.
        {"in a folder the user may not write", 0555, 0, 0, std::string(100'000, 'o'), "short\r\n"},
    };
    ASSERT_EQ(::chmod(Native(dir.path()).c_str(), 0755), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(Native(Path("folder")).c_str(), 0777), 0);
        WriteBytes(Path("folder/list.txt"), c.old);
        ASSERT_EQ(::chown(Native(Path("folder/list.txt")).c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(Native(Path("folder/list.txt")).c_str(), 0666), 0);
        ASSERT_EQ(::chmod(Native(Path("folder")).c_str(), c.folderMode), 0);
        const ino_t oldInode = Status(Path("folder/list.txt")).st_ino;
        {
            testing_support::Unprivileged user;
            EXPECT_NO_THROW(platform::SaveFile(Native(Path("folder/list.txt")), c.saved));
        }
        EXPECT_TRUE(ReadBytes(Path("folder/list.txt")) == c.saved);
        const struct stat now = Status(Path("folder/list.txt"));
        EXPECT_EQ(now.st_ino, oldInode);
        EXPECT_EQ(now.st_uid, c.owner);
        EXPECT_EQ(now.st_gid, c.group);
        EXPECT_EQ(now.st_mode & 07777, 0666u);
        EXPECT_EQ(testing_support::Entries(Path("folder")), QStringList{"list.txt"});
    }
}

// user.* attributes belong to the user; an ACL is one too, and a folder's
// default ACL must not stick to a file that had none.
TEST_F(LinuxFileIo, ExtendedAttributesSurviveAndNoneAreAdded)
{
    const std::string file = Native(Path("list.txt"));
    WriteBytes(Path("list.txt"), "old\r\n");
    if (::setxattr(file.c_str(), "user.origin", "lap list", 8, 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system: " << std::strerror(errno);
    ASSERT_EQ(::setxattr(file.c_str(), "user.empty", "", 0, 0), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    // Owner rw, user 1234 rw, group r, mask rw, others nothing: mode 0660.
    const std::string acl = Acl({{0x01, 6, ~0u}, {0x02, 6, 1234}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}});
    const bool acls = ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    // User 5678 may read and write what is made in the folder.
    const std::string folderDefault = Acl(
        {{0x01, 7, ~0u}, {0x02, 6, 5678}, {0x04, 7, ~0u}, {0x10, 7, ~0u}, {0x20, 7, ~0u}});
    ASSERT_EQ(!acls
                  || ::setxattr(Native(dir.path()).c_str(), "system.posix_acl_default", folderDefault.data(),
                                folderDefault.size(), 0)
                         == 0,
              true);
    const struct stat was = Status(Path("list.txt"));

    platform::SaveFile(file, "new\r\n");

    EXPECT_EQ(ReadBytes(Path("list.txt")), "new\r\n");
    EXPECT_NE(Status(Path("list.txt")).st_ino, was.st_ino);
    EXPECT_EQ(Status(Path("list.txt")).st_mode, was.st_mode);
    EXPECT_EQ(Attribute(file, "user.origin"), "lap list");
    EXPECT_EQ(Attribute(file, "user.empty"), "");
    if (acls) {
        EXPECT_TRUE(Attribute(file, "system.posix_acl_access") == acl);
    }
    EXPECT_EQ(testing_support::Entries(dir.path()), QStringList{"list.txt"});

    if (!acls)
        GTEST_SKIP() << "no ACLs on this file system";
    // A file that had no ACL of its own gets none from the folder.
    ASSERT_EQ(::removexattr(file.c_str(), "system.posix_acl_access"), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    platform::SaveFile(file, "newer\r\n");
    EXPECT_EQ(ReadBytes(Path("list.txt")), "newer\r\n");
    EXPECT_EQ(Status(Path("list.txt")).st_mode & 07777, 0600u);
    EXPECT_EQ(::getxattr(file.c_str(), "system.posix_acl_access", nullptr, 0), -1);
    EXPECT_EQ(Attribute(file, "user.origin"), "lap list");
}

TEST_F(LinuxFileIo, WriteThroughLinksReplacesTheirTargetAndKeepsTheLinks)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("links"));
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> links;  // name, what it points at
        QString target;
        QStringList inReal;
    };
    const Case cases[] = {
        {"absolute", {{"links/a", Path("real/list.txt")}}, "real/list.txt", {"list.txt"}},
        {"relative to the link's own folder", {{"links/a", "../real/list.txt"}}, "real/list.txt", {"list.txt"}},
        {"a chain",
         {{"links/a", "b"}, {"links/b", Path("links/c")}, {"links/c", "../real/list.txt"}},
         "real/list.txt",
         {"list.txt"}},
        {"dangling: its target is made", {{"links/a", "../real/new.txt"}}, "real/new.txt", {"list.txt", "new.txt"}},
        // Longer than a first read of the link takes.
        {"a target of 256 bytes or more",
         {{"links/a", "../real/" + QString("./").repeated(124) + "list.txt"}},
         "real/list.txt",
         {"list.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path("real/list.txt"), "old\r\n");
        for (const auto& [name, to] : c.links)
            ASSERT_EQ(::symlink(Native(to).c_str(), Native(Path(name)).c_str()), 0);

        platform::SaveFile(Native(Path("links/a")), "new\r\n");

        EXPECT_EQ(ReadBytes(Path(c.target)), "new\r\n");
        if (c.target != "real/list.txt") {
            EXPECT_EQ(ReadBytes(Path("real/list.txt")), "old\r\n");
        }
        for (const auto& [name, to] : c.links)
            EXPECT_EQ(QFile::symLinkTarget(Path(name)), QFileInfo(QFileInfo(Path(name)).dir(), to).absoluteFilePath());
        EXPECT_EQ(testing_support::Entries(Path("real")), c.inReal);
        for (const auto& name : testing_support::Entries(Path("links")))
            ASSERT_TRUE(QFile::remove(Path("links/" + name)));
        QFile::remove(Path("real/new.txt"));
    }
}

TEST_F(LinuxFileIo, WriteRefusesWhatIsNotARegularFile)
{
    ASSERT_TRUE(testing_support::MakeFifo(Path("fifo")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(::symlink("loop", Native(Path("loop")).c_str()), 0);
    const QString targets[] = {Path("folder"), Path("fifo"), "/dev/null", Path("loop")};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.toStdString());
        testing_support::FifoWatch watch(Path("fifo"));
        EXPECT_THROW(platform::SaveFile(Native(target), "a\r\n"), Exception);
        EXPECT_FALSE(watch.Finish()) << "the write waited for a reader";
    }
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
    EXPECT_EQ(QFileInfo(Path("fifo")).size(), 0);
    EXPECT_EQ(testing_support::Entries(dir.path()), (QStringList{"fifo", "folder", "loop"}));
}

// Both ways of saving: a new file that does not fit, and an old file that
// would have to grow past the free space (a second name keeps it in place).
TEST_F(LinuxFileIo, AWriteThatDoesNotFitLeavesTheOldFileAsItWas)
{
    testing_support::SmallDisk disk(256);
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    std::string old;
    for (int i = 0; i < 50'000; ++i)
        old += static_cast<char>('a' + i % 23);
    WriteBytes(disk.Path("list.txt"), old);

    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        if (inPlace) {
            ASSERT_EQ(::link(Native(disk.Path("list.txt")).c_str(), Native(disk.Path("other.txt")).c_str()), 0);
        }
        const ino_t oldInode = Status(disk.Path("list.txt")).st_ino;

        // Larger than the disk: some of it fits before the disk is full.
        EXPECT_THROW(platform::SaveFile(Native(disk.Path("list.txt")), std::string(400'000, 'n')), Exception);

        const std::string kept = ReadBytes(disk.Path("list.txt"));
        EXPECT_TRUE(kept == old) << "now " << kept.size() << " bytes";
        EXPECT_EQ(Status(disk.Path("list.txt")).st_ino, oldInode);
        const QStringList names = inPlace ? QStringList{"list.txt", "other.txt"} : QStringList{"list.txt"};
        EXPECT_EQ(testing_support::Entries(disk.Folder()), names);
    }
}

// Nothing the user may not write is saved over, whichever way the save
// would go, and nothing is made where the user may not make it.
TEST_F(LinuxFileIo, WriteFailsWhereTheUserMayNotWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << kNeedsRoot;
    struct Case {
        const char* name;
        const char* file;
        mode_t folderMode;
        uid_t owner;
        mode_t mode;
    };
    const Case cases[] = {
        {"a new file in a folder the user may not write", "new.txt", 0555, 0, 0644},
        {"someone else's file, in a folder the user may not write", "list.txt", 0555, 0, 0644},
        {"someone else's file, in a folder the user may write", "list.txt", 0777, 0, 0644},
        {"the user's own read-only file", "list.txt", 0777, 65534, 0444},
    };
    ASSERT_EQ(::chmod(Native(dir.path()).c_str(), 0555), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(Native(Path("locked")).c_str(), 0777), 0);
        WriteBytes(Path("locked/list.txt"), "old\r\n");
        ASSERT_EQ(::chown(Native(Path("locked/list.txt")).c_str(), c.owner, 0), 0);
        ASSERT_EQ(::chmod(Native(Path("locked/list.txt")).c_str(), c.mode), 0);
        ASSERT_EQ(::chmod(Native(Path("locked")).c_str(), c.folderMode), 0);
        {
            testing_support::Unprivileged user;
            EXPECT_THROW(platform::SaveFile(Native(Path("locked/") + c.file), "a\r\n"), Exception);
        }
        EXPECT_EQ(ReadBytes(Path("locked/list.txt")), "old\r\n");
        EXPECT_EQ(Status(Path("locked/list.txt")).st_mode & 07777, c.mode);
        EXPECT_EQ(testing_support::Entries(Path("locked")), QStringList{"list.txt"});
    }
}

// --- One save in a process of its own, under strace -------------------------

// What strace saw of a save made by the save_file tool.
struct TracedSave {
    int status = -1;  // strace's wait status: the tool's own
    std::vector<std::string> calls;  // the traced calls, one line each, in order
    std::string errors;  // what the tool and strace said
    // Whether strace failed a call, of this name when one is given.
    bool Injected(std::string_view name = {}) const
    {
        return std::any_of(calls.begin(), calls.end(), [name](const std::string& call) {
            return call.ends_with("(INJECTED)") && (name.empty() || call.starts_with(std::string(name) + "("));
        });
    }
    // For a failure message.
    std::string Calls() const
    {
        std::string all;
        for (const auto& call : calls)
            all += call + "\n";
        return all + errors;
    }
};

// Saves bytes to file with the tool, under strace with the options given,
// which choose the calls traced (with the files their descriptors stand for)
// and those failed or stopped. The tool runs with the umask 022.
TracedSave SaveUnderStrace(const QString& file, const std::string& bytes, const std::vector<std::string>& options)
{
    QTemporaryDir traceDir;
    const std::string traceFile = Native(traceDir.filePath("trace"));
    const std::string errorFile = Native(traceDir.filePath("errors"));
    std::vector<std::string> arguments = {"strace", "-qq", "-y", "-o", traceFile};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"--", KETRALUNE_SAVE_FILE, Native(file), bytes});
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // LeakSanitizer's check at exit stops the process with ptrace, which a
    // traced process cannot take: without it the sanitizer build's tool
    // would fail every save.
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        if (!std::string_view(*variable).starts_with("ASAN_OPTIONS="))
            environment.emplace_back(*variable);
    }
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.push_back("ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "")
                          + "detect_leaks=0");
    std::vector<char*> envp;
    for (auto& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    TracedSave save;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const mode_t umask = ::umask(022);
    pid_t child = -1;
    const int error = ::posix_spawnp(&child, "strace", &actions, nullptr, argv.data(), envp.data());
    ::umask(umask);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        ADD_FAILURE() << "cannot run strace (scripts/setup installs it): " << std::strerror(error);
        return save;
    }
    while (::waitpid(child, &save.status, 0) < 0 && errno == EINTR) {
    }
    std::ifstream trace(traceFile);
    for (std::string line; std::getline(trace, line);)
        save.calls.push_back(line);
    save.errors = ReadBytes(QString::fromStdString(errorFile));
    return save;
}

bool Exited(const TracedSave& save, int code)
{
    return WIFEXITED(save.status) && WEXITSTATUS(save.status) == code;
}

// "rename(\"from\", \"to\") = 0": the two names.
std::pair<std::string, std::string> RenameNames(const std::string& call)
{
    const auto quoted = [&call](size_t from) {
        const auto open = call.find('"', from);
        const auto close = call.find('"', open + 1);
        return std::pair{call.substr(open + 1, close - open - 1), close + 1};
    };
    const auto [from, next] = quoted(0);
    return {from, quoted(next).first};
}

// "fsync(4</a/b>) = 0": the file the descriptor stands for, when it is synced.
std::string SyncedFile(const std::string& call)
{
    if (!call.starts_with("fsync(") && !call.starts_with("fdatasync("))
        return {};
    const auto open = call.find('<');
    const auto close = call.find(">)", open);
    return open == std::string::npos || close == std::string::npos ? std::string()
                                                                   : call.substr(open + 1, close - open - 1);
}

// The new bytes are on the disk before they take the file's name, and the
// name is on the disk once taken: a crash at any moment leaves the old file
// or the new one, whole.
TEST_F(LinuxFileIo, TheNewFileIsSyncedBeforeItTakesTheNameAndTheFolderAfter)
{
    const std::string target = Native(Path("list.txt"));
    for (const bool overAnOldFile : {false, true}) {
        SCOPED_TRACE(overAnOldFile ? "over an old file" : "a new file");
        if (overAnOldFile)
            WriteBytes(Path("list.txt"), "old\r\n");

        const TracedSave save = SaveUnderStrace(Path("list.txt"), "new\r\n",
                                                {"-e", "trace=fsync,fdatasync,rename,renameat,renameat2"});

        ASSERT_TRUE(Exited(save, 0)) << save.Calls();
        EXPECT_EQ(ReadBytes(Path("list.txt")), "new\r\n");
        const auto rename = std::find_if(save.calls.begin(), save.calls.end(), [&](const std::string& call) {
            return call.starts_with("rename") && RenameNames(call).second == target;
        });
        ASSERT_NE(rename, save.calls.end()) << "no rename onto the file:\n" << save.Calls();
        const std::string temporary = RenameNames(*rename).first;
        EXPECT_TRUE(
            std::any_of(save.calls.begin(), rename, [&](const auto& call) { return SyncedFile(call) == temporary; }))
            << "the new file was not synced before the rename:\n"
            << save.Calls();
        EXPECT_TRUE(std::any_of(rename, save.calls.end(),
                                [&](const auto& call) { return SyncedFile(call) == Native(dir.path()); }))
            << "the folder was not synced after the rename:\n"
            << save.Calls();
        ASSERT_TRUE(QFile::remove(Path("list.txt")));
    }
}

// A step of the save that the system refuses fails the save, and the old
// file stays the same file with the same bytes.
TEST_F(LinuxFileIo, AStepTheSystemRefusesFailsTheSaveAndKeepsTheOldFile)
{
    const struct {
        const char* step;
        const char* calls;
        const char* error;
    } cases[] = {
        {"a write of the new file", "write", "ENOSPC"},
        {"the new file's sync", "fsync,fdatasync", "EIO"},
        {"the rename", "rename,renameat,renameat2", "EIO"},
    };
    WriteBytes(Path("list.txt"), "old\r\n");
    const ino_t inode = Status(Path("list.txt")).st_ino;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // The first such call is the save's own; the sanitizers' runtime
        // makes later ones of its own (writes to a pipe, to report).
        const TracedSave save = SaveUnderStrace(
            Path("list.txt"), "new\r\n",
            {"-e", "trace="s + c.calls, "-e", "inject="s + c.calls + ":error=" + c.error + ":when=1"});

        EXPECT_TRUE(Exited(save, 1)) << "the save did not fail:\n" << save.Calls();
        EXPECT_TRUE(save.Injected()) << "nothing was refused:\n" << save.Calls();
        EXPECT_EQ(ReadBytes(Path("list.txt")), "old\r\n");
        EXPECT_EQ(Status(Path("list.txt")).st_ino, inode);
        EXPECT_EQ(testing_support::Entries(dir.path()), QStringList{"list.txt"});
    }
}

// What the system may answer in a save that still goes through: a write
// interrupted by a signal is made again, and a folder whose file system has
// nothing to sync (EINVAL) is no failure, the file's bytes being on disk.
TEST_F(LinuxFileIo, AnInterruptedWriteOrAFolderWithNothingToSyncStillSaves)
{
    const struct {
        const char* what;
        const char* calls;
        const char* inject;
    } cases[] = {
        {"a write interrupted", "write", "write:error=EINTR:when=1"},
        // The new file's sync first, then the folder's.
        {"a folder that cannot be synced", "fsync", "fsync:error=EINVAL:when=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Path("list.txt"), "old\r\n");
        const TracedSave save =
            SaveUnderStrace(Path("list.txt"), "new\r\n", {"-e", "trace="s + c.calls, "-e", "inject="s + c.inject});

        EXPECT_TRUE(Exited(save, 0)) << "the save failed:\n" << save.Calls();
        EXPECT_TRUE(save.Injected()) << "nothing was refused:\n" << save.Calls();
        EXPECT_EQ(ReadBytes(Path("list.txt")), "new\r\n");
        EXPECT_EQ(testing_support::Entries(dir.path()), QStringList{"list.txt"});
    }
}

// A file with a second name is overwritten in place, its space claimed
// first. Where the file system has no way to claim it at once, the C library
// claims it block by block, growing the file; should the disk fill up
// meanwhile, the file is cut back to its old length and bytes.
TEST_F(LinuxFileIo, SpaceThatRunsOutWhileClaimedLeavesTheOldFileAsItWas)
{
    WriteBytes(Path("list.txt"), "old\r\n");
    ASSERT_EQ(::link(Native(Path("list.txt")).c_str(), Native(Path("other.txt")).c_str()), 0);

    const TracedSave save = SaveUnderStrace(Path("list.txt"), std::string(20'000, 'n'),
                                            {"-e", "trace=fallocate,pwrite64", "-e",
                                             "inject=fallocate:error=EOPNOTSUPP:when=1", "-e",
                                             "inject=pwrite64:error=ENOSPC:when=2"});

    EXPECT_TRUE(Exited(save, 1)) << "the save did not fail:\n" << save.Calls();
    EXPECT_TRUE(save.Injected("pwrite64")) << "the space was not claimed block by block:\n" << save.Calls();
    const std::string kept = ReadBytes(Path("list.txt"));
    EXPECT_TRUE(kept == "old\r\n") << "now " << kept.size() << " bytes";
}

// Whether someone who could not read the old file can read this one.
bool ReadableByMore(const struct stat& file, const struct stat& old)
{
    const bool othersMayReadOld = old.st_mode & S_IROTH;
    const bool groupMayReadOld = othersMayReadOld || ((old.st_mode & S_IRGRP) && file.st_gid == old.st_gid);
    // The owner is the saving user, who could read the old file, or its own owner.
    const bool ownerMayReadOld = file.st_uid == old.st_uid || file.st_uid == ::geteuid();
    return ((file.st_mode & S_IROTH) && !othersMayReadOld) || ((file.st_mode & S_IRGRP) && !groupMayReadOld)
           || ((file.st_mode & S_IRUSR) && !ownerMayReadOld);
}

// A save stopped at any step (the power cut, the program killed) leaves its
// new file behind; until the save ends it must be no more readable than the
// old file. Here strace kills the tool as it enters each step.
TEST_F(LinuxFileIo, TheNewFileIsNeverReadableByMoreThanTheOldOne)
{
    const struct {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
    } files[] = {
        {"the user's private file", ::geteuid(), ::getegid(), 0600},
        {"someone else's file, readable by their group", 1234, 5678, 0640},
    };
    const char* steps[] = {"fchown", "write", "fsync"};
    QString skipped;
    for (const auto& file : files) {
        if (file.owner != ::geteuid() && ::geteuid() != 0) {
            skipped += QString(file.name) + ": " + kNeedsRoot + ". ";
            continue;
        }
        for (const char* step : steps) {
            SCOPED_TRACE(std::string(file.name) + ", stopped at " + step);
            WriteBytes(Path("list.txt"), "old\r\n");
            ASSERT_EQ(::chown(Native(Path("list.txt")).c_str(), file.owner, file.group), 0);
            ASSERT_EQ(::chmod(Native(Path("list.txt")).c_str(), file.mode), 0);
            const struct stat old = Status(Path("list.txt"));

            const TracedSave save = SaveUnderStrace(
                Path("list.txt"), "new\r\n", {"-e", "trace="s + step, "-e", "inject="s + step + ":signal=SIGKILL"});

            ASSERT_TRUE(WIFSIGNALED(save.status) && WTERMSIG(save.status) == SIGKILL) << "the save was not stopped:\n"
                                                                                      << save.Calls();
            EXPECT_EQ(ReadBytes(Path("list.txt")), "old\r\n");
            QStringList left = testing_support::Entries(dir.path());
            left.removeAll("list.txt");
            ASSERT_EQ(left.size(), 1) << "no new file left behind";
            const struct stat now = Status(Path(left.front()));
            EXPECT_FALSE(ReadableByMore(now, old))
                << left.front().toStdString() << " is " << std::oct << (now.st_mode & 07777) << " " << std::dec
                << now.st_uid << ":" << now.st_gid;
            ASSERT_TRUE(QFile::remove(Path(left.front())));
        }
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
}

// Counts the rows the view asks to see.
class DisplayCount : public QIdentityProxyModel {
public:
    QVariant data(const QModelIndex& index, const int role) const override
    {
        if (role == Qt::DisplayRole) {
            ++asked;
            lastRowAsked = index.row();
        }
        return QIdentityProxyModel::data(index, role);
    }
    mutable int asked = 0;
    mutable int lastRowAsked = -1;
};

TEST(ListBoxFile, ALoadedListIsDecodedOnlyWhereTheViewShowsIt)
{
    QTemporaryDir dir;
    std::string text;
    for (int i = 0; i < 200'000; ++i)
        text += "00:00:01:" + std::to_string(100 + i % 900) + " \x83\x89\x83\x62\x83\x76 " + std::to_string(i) + "\r\n";
    WriteBytes(dir.filePath("big.txt"), text);

    TForm form;
    QWidget& window = platform::qt::Window(form);
    window.resize(240, 210);
    auto* list = new TListBox(&form);
    list->SetBounds(3, 104, 223, 73);
    list->SetItemHeight(12);
    QListView& view = platform::qt::Widget(*list);
    DisplayCount count;
    count.setSourceModel(view.model());
    view.setModel(&count);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    list->Items().LoadFromFile(Native(dir.filePath("big.txt")));
    // Shown: the view has asked for rows to draw. Then scrolled down: it has
    // drawn the last row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count.asked > 0; }));
    view.scrollToBottom();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count.lastRowAsked == 199'999; }));

    EXPECT_EQ(list->Items().Count(), 200'000);
    EXPECT_EQ(count.index(199'999, 0).data().toString(), QStringLiteral("00:00:01:299 ラップ 199999"));
    // Two screenfuls of about six rows each, with room for the view's own look-ahead.
    EXPECT_LT(count.asked, 200);
}

}  // namespace
