#include "platform/Exception.h"
#include "platform/FileIo.h"
#include "platform/Strings.h"
#include "tests/support/BlockingGuard.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// What saving and loading a record file guarantee on every platform: the
// bytes, the line breaks, what is refused, and that a failed save keeps the
// old file and leaves nothing behind.
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testing_support::TempFolder;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    ASSERT_TRUE(out) << "cannot write " << path;
}

using testing_support::BlockingGuard;

TEST(StringsFile, SavesEachLineWithCrLfAndLoadsItBack)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty list", {}, ""},
        {"two records",
         {"00:00:01:000 lap", "00:01:02:345 \x83\x89\x83\x62\x83\x76"},
         "00:00:01:000 lap\r\n00:01:02:345 \x83\x89\x83\x62\x83\x76\r\n"},
        {"an empty record", {"", "x"}, "\r\nx\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // Over a longer file, so that a save which only overwrites shows.
        WriteBytes(folder.File("list.txt"), std::string(5000, 'o'));
        TStrings saved;
        saved.Assign(c.lines);
        saved.SaveToFile(folder.Path("list.txt"));
        EXPECT_EQ(ReadBytes(folder.File("list.txt")), c.bytes);

        TStrings loaded;
        loaded.Add("old");
        loaded.LoadFromFile(folder.Path("list.txt"));
        EXPECT_EQ(loaded.Lines(), c.lines);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"list.txt"}) << "a temporary file was left";
    }
}

TEST(StringsFile, SavesANewFileAndLeavesNothingElse)
{
    TempFolder folder;
    TStrings list;
    list.Add("a");
    list.SaveToFile(folder.Path("new.txt"));
    EXPECT_EQ(ReadBytes(folder.File("new.txt")), "a\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"new.txt"});
}

TEST(StringsFile, LoadEndsALineAtCrAtLfAndAtCrLf)
{
    TempFolder folder;
    WriteBytes(folder.File("mixed.txt"), "a\rb\nc\r\n\r\nd\n\re");
    TStrings list;
    list.LoadFromFile(folder.Path("mixed.txt"));
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a", "b", "c", "", "d", "", "e"}));
}

TEST(StringsFile, AFailedLoadLeavesTheListAsItWas)
{
    TempFolder folder;
    fs::create_directory(folder.File("folder"));
    TStrings list;
    list.Assign({"kept", "too"});
    for (const char* name : {"missing.txt", "folder"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(list.LoadFromFile(folder.Path(name)), Exception);
        EXPECT_EQ(list.Lines(), (std::vector<std::string>{"kept", "too"}));
    }
}

TEST(FileIo, ReadsEveryByteOfALargeFile)
{
    // Past any read buffer, with NULs, CRs and every byte value in it.
    TempFolder folder;
    std::string bytes;
    for (int i = 0; i < 300'000; ++i)
        bytes += static_cast<char>((i * 7 + i / 256) & 0xff);
    WriteBytes(folder.File("big"), bytes);
    EXPECT_EQ(platform::ReadRegularFile(folder.Path("big")), bytes);
}

TEST(FileIo, ReadRefusesAFileLargerThanTheMemoryAllowedBeforeReadingIt)
{
    TempFolder folder;
    WriteBytes(folder.File("ten.txt"), "0123456789");
    EXPECT_EQ(platform::ReadRegularFile(folder.Path("ten.txt"), 10), "0123456789");
    EXPECT_THROW(platform::ReadRegularFile(folder.Path("ten.txt"), 9), Exception);
}

TEST(FileIo, ReadRefusesWhatIsNotARegularFile)
{
    TempFolder folder;
    fs::create_directory(folder.File("folder"));
    std::vector<std::string> sources = {folder.Path("folder"), folder.Path("missing")};
#ifdef _WIN32
    sources.insert(sources.end(), {"NUL", "CON", "nul.txt"});  // devices, whatever the folder
#else
    sources.push_back("/dev/zero");
#endif
    for (const auto& source : sources) {
        SCOPED_TRACE(source);
        EXPECT_THROW(platform::ReadRegularFile(source), Exception);
    }
}

#ifdef _WIN32

// A pipe with no writer: a read of it would wait for ever.
TEST(FileIo, ReadRefusesANamedPipeWithoutWaitingOnIt)
{
    const std::wstring wide = L"\\\\.\\pipe\\ketralune-test-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE server = CreateNamedPipeW(wide.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096,
                                           4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    BlockingGuard guard([server] { DisconnectNamedPipe(server); });
    EXPECT_THROW(platform::ReadRegularFile("\\\\.\\pipe\\ketralune-test-" + std::to_string(GetCurrentProcessId())),
                 Exception);
    EXPECT_FALSE(guard.Finish()) << "the read waited for the pipe";
    CloseHandle(server);
}

#else

TEST(FileIo, ReadRefusesAFifoWithoutWaitingOnIt)
{
    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0666), 0);
    const std::string fifo = folder.Path("fifo");
    BlockingGuard guard([fifo] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    });
    EXPECT_THROW(platform::ReadRegularFile(fifo), Exception);
    EXPECT_FALSE(guard.Finish()) << "the read waited for a writer";
}

#endif

// Whatever stops a save, the old file keeps every byte, the folder holds
// what it held, and the caller hears of it.
TEST(FileIo, AFailedSaveKeepsTheOldFileAndLeavesNothingBehind)
{
    TempFolder folder;
    WriteBytes(folder.File("list.txt"), "old\r\n");
    fs::create_directory(folder.File("folder"));
    const std::vector<std::string> before = folder.Entries();
    for (const char* target : {"missing/list.txt", "folder"}) {
        SCOPED_TRACE(target);
        EXPECT_THROW(platform::SaveFile(folder.Path(target), "new\r\n"), Exception);
        EXPECT_EQ(folder.Entries(), before);
        EXPECT_TRUE(fs::is_directory(folder.File("folder")));
        EXPECT_TRUE(fs::is_empty(folder.File("folder")));
    }
    EXPECT_EQ(ReadBytes(folder.File("list.txt")), "old\r\n");
#ifdef _WIN32
    const char* device = "NUL";
#else
    const char* device = "/dev/null";
#endif
    // A device takes the bytes and keeps none: no saved file.
    EXPECT_THROW(platform::SaveFile(device, "new\r\n"), Exception);
}

#ifdef _WIN32

std::wstring Wide(const fs::path& path)
{
    return path.wstring();
}

// Another program holding the file open without sharing it: the swap cannot
// happen, and the old bytes stay. A read-only file is not saved over either.
TEST(FileIo, ASaveThatCannotReplaceKeepsTheOldFile)
{
    TempFolder folder;
    WriteBytes(folder.File("held.txt"), "old\r\n");
    WriteBytes(folder.File("read-only.txt"), "old\r\n");
    ASSERT_TRUE(SetFileAttributesW(Wide(folder.File("read-only.txt")).c_str(), FILE_ATTRIBUTE_READONLY));
    const HANDLE other = CreateFileW(Wide(folder.File("held.txt")).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    const std::vector<std::string> before = folder.Entries();
    for (const char* target : {"held.txt", "read-only.txt"}) {
        SCOPED_TRACE(target);
        EXPECT_THROW(platform::SaveFile(folder.Path(target), "new\r\n"), Exception);
        EXPECT_EQ(folder.Entries(), before);
    }
    CloseHandle(other);
    EXPECT_EQ(ReadBytes(folder.File("held.txt")), "old\r\n");
    EXPECT_EQ(ReadBytes(folder.File("read-only.txt")), "old\r\n");
    EXPECT_EQ(GetFileAttributesW(Wide(folder.File("read-only.txt")).c_str()) & FILE_ATTRIBUTE_READONLY,
              DWORD{FILE_ATTRIBUTE_READONLY});
}

// A file that others only read, sharing it, may be saved over: they keep
// reading the old bytes.
TEST(FileIo, SavesOverAFileOthersReadWhileSharingIt)
{
    TempFolder folder;
    WriteBytes(folder.File("list.txt"), "old\r\n");
    const HANDLE other = CreateFileW(Wide(folder.File("list.txt")).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    platform::SaveFile(folder.Path("list.txt"), "new\r\n");
    CloseHandle(other);
    EXPECT_EQ(ReadBytes(folder.File("list.txt")), "new\r\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"list.txt"});
}

// A hidden file stays hidden; a file with a second name shows the new bytes
// under both.
TEST(FileIo, ASavedFileStaysTheSameFile)
{
    TempFolder folder;
    WriteBytes(folder.File("hidden.txt"), std::string(100, 'o'));
    ASSERT_TRUE(SetFileAttributesW(Wide(folder.File("hidden.txt")).c_str(), FILE_ATTRIBUTE_HIDDEN));
    platform::SaveFile(folder.Path("hidden.txt"), "new\r\n");
    EXPECT_EQ(ReadBytes(folder.File("hidden.txt")), "new\r\n");
    EXPECT_TRUE(GetFileAttributesW(Wide(folder.File("hidden.txt")).c_str()) & FILE_ATTRIBUTE_HIDDEN);

    WriteBytes(folder.File("one.txt"), std::string(100, 'o'));
    ASSERT_TRUE(CreateHardLinkW(Wide(folder.File("two.txt")).c_str(), Wide(folder.File("one.txt")).c_str(), nullptr));
    platform::SaveFile(folder.Path("one.txt"), "new\r\n");
    EXPECT_EQ(ReadBytes(folder.File("one.txt")), "new\r\n");
    EXPECT_EQ(ReadBytes(folder.File("two.txt")), "new\r\n");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"hidden.txt", "one.txt", "two.txt"}));
}

// A replace that fails halfway: the old file has been moved aside to the
// backup name and the new one cannot take its place. The old file goes back
// under its name. Nothing on Windows makes that step fail on demand, so
// tests/platform/replace_halfway.sh runs this test under wine with wine's
// server stopped by strace as it moves the old file aside, and the new file
// taken away meanwhile, as another program could; it names the folder.
TEST(FileIo, AReplaceThatFailsHalfwayPutsTheOldFileBack)
{
    const char* folder = std::getenv("KETRALUNE_HALFWAY_FOLDER");
    if (folder == nullptr)
        GTEST_SKIP() << "run by tests/platform/replace_halfway.sh, which makes the replace fail halfway";
    const fs::path file = fs::path(folder) / "list.txt";
    WriteBytes(file, "old\r\n");

    EXPECT_THROW(platform::SaveFile(testing_support::FileName(file), "new\r\n"), Exception);

    EXPECT_EQ(ReadBytes(file), "old\r\n");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(testing_support::FileName(entry.path().filename()));
    EXPECT_EQ(names, std::set<std::string>{"list.txt"});
}

// A name in any script is taken whatever the system's code page: UTF-8 in
// the program, UTF-16 to the system. Among them a character whose CP932
// form has 0x5C, the folder separator, as its second byte.
TEST(FileIo, NamesInAnyScript)
{
    TempFolder folder;
    const std::u16string wide = u"表ソ 한 é 😀.txt";
    {
        // Wine keeps a name in the encoding of its host's locale, and a host
        // without one that holds these characters holds no such name.
        std::ofstream probe(folder.File("").replace_filename(wide));
        if (!probe)
            GTEST_SKIP() << "this system holds no such file name";
    }
    fs::remove(folder.File("").replace_filename(wide));
    const std::string name = folder.Path("") + "\xe8\xa1\xa8\xe3\x82\xbd \xed\x95\x9c \xc3\xa9 \xf0\x9f\x98\x80.txt";
    platform::SaveFile(name, "a\r\n");
    EXPECT_EQ(ReadBytes(folder.File("").replace_filename(wide)), "a\r\n");
    EXPECT_EQ(platform::ReadRegularFile(name), "a\r\n");
    EXPECT_EQ(folder.Entries().size(), 1u);
}

#endif

}  // namespace
