/*
 * Runs one parameterised test over a table of cases, each a set of files, two optional resource
 * limits and the byte count expected. For a case, the test builds a temporary folder, writes the
 * case's files there and hands AvailableMemory the folder's paths in place of the real /proc and
 * /sys. The limits are passed as values, not read from files. Files must be in place before the
 * call, and the folder lasts until the test body ends. Cases share only constant text, so their
 * order does not matter.
 */
#include "platform/Memory.h"
#include "platform/posix/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// How much memory a load may take on Linux, read from a tree of files shaped
// as /proc and /sys are: every source the check honours, on any machine,
// whichever control groups it has itself.
namespace {

namespace fs = std::filesystem;

// 64-bit from the start, so that products such as 12 * kGiB (12,884,901,888) do not overflow
// 32-bit arithmetic.
constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;
constexpr std::uint64_t kGiB = 1024 * kMiB;

// A /proc and a /sys of the test's own, removed with everything in it.
class Tree {
public:
    Tree()
    {
        std::string path = (fs::temp_directory_path() / "ketralune-memory-XXXXXX").string();
        // mkdtemp replaces the six X in the string's own buffer, so path holds the real folder
        // name only after this call. A fatal assertion cannot be used in a constructor, hence
        // ADD_FAILURE.
        if (::mkdtemp(path.data()) == nullptr)
            ADD_FAILURE() << "cannot make a folder in " << fs::temp_directory_path();
        root_ = path;
    }
    ~Tree()
    {
        std::error_code error;
        // With the error argument a folder that cannot be removed does not throw filesystem_error,
        // which would end the program if it left a destructor.
        fs::remove_all(root_, error);
    }
    // Two copies would name one folder, and the first to go would delete it under the other.
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // name is relative to the root: "proc/meminfo", "sys/fs/cgroup/...".
    void Write(const std::string& name, const std::string& text) const
    {
        const fs::path path = root_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream out(path);
        out << text;
        // Closing flushes the buffered text, so a write that fails only then still shows in the
        // stream's state checked next. The assertion leaves just this function; the test itself
        // goes on.
        out.close();
        ASSERT_TRUE(out) << "cannot write " << path;
    }

    // Only the two paths are set here; the test fills in both limits afterwards.
    platform::posix::MemorySources Sources() const
    {
        platform::posix::MemorySources sources;
        sources.proc = (root_ / "proc").string();
        sources.sys = (root_ / "sys").string();
        return sources;
    }

private:
    fs::path root_;
};

// The last line gets its newline too, as in the kernel's own files.
std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

std::string Decimal(std::uint64_t bytes)
{
    return std::to_string(bytes) + "\n";
}

// Plenty of memory on the machine, so that a smaller source shows.
const std::string kPlenty = Lines({"MemTotal:       16384000 kB", "MemFree:          100000 kB",
                                   "MemAvailable:   12582912 kB", "Cached:          4000000 kB"});

// What a v1 group "a", with a group "b" inside it, sets and is charged:
// memory.limit_in_bytes, memory.usage_in_bytes and its memory.stat.
const std::string kV1 = "sys/fs/cgroup/memory";
// A v1 group says "no limit" with the largest multiple of the page size.
const std::string kV1NoLimit = "9223372036854771712\n";

// A file that is not listed does not exist in the tree, which is how a case leaves a source out.
struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::optional<std::uint64_t> addressSpaceLimit, dataLimit;
    // Empty means that no source gave an answer; 0 means that one did and nothing is left.
    std::optional<std::uint64_t> available;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside Case; without it
// a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

class AvailableMemory : public ::testing::TestWithParam<Case> {};

TEST_P(AvailableMemory, IsTheLeastThatAnySourceLeaves)
{
    const Case& c = GetParam();
    Tree tree;
    for (const auto& [name, text] : c.files)
        tree.Write(name, text);
    platform::posix::MemorySources sources = tree.Sources();
    // Both limits are assigned even when the case has none, so whatever MemorySources starts with
    // cannot affect the result.
    sources.addressSpaceLimit = c.addressSpaceLimit;
    sources.dataLimit = c.dataLimit;
    // Compares optionals, so an empty result does not pass for an expected 0, nor the reverse.
    EXPECT_EQ(platform::posix::AvailableMemory(sources), c.available);
}

// The figures are chosen so that a wrong source shows. In the first v1 case 100 MiB less 90
// charged plus 30 inactive gives 40; counting inactive_file (1 MiB) instead of total_inactive_file
// would give 11. In the last case the machine leaves 819200 kB, or 800 MiB, the group 1024 - 100 =
// 924, the address space 2048 - 300 = 1748 and the data limit 1024 - 100 = 924, so 800 wins.
INSTANTIATE_TEST_SUITE_P(
    Sources, AvailableMemory,
    ::testing::Values(
        Case{"nothing known", {}, {}, {}, std::nullopt},
        Case{"MemAvailable alone, in kB", {{"proc/meminfo", kPlenty}}, {}, {}, 12 * kGiB},

        // Control groups, version 1: the memory controller's own hierarchy.
        Case{"v1: inactive file pages count as free",
             {{"proc/meminfo", kPlenty},
              {"proc/self/cgroup", Lines({"5:cpu,cpuacct:/", "4:memory:/a", "1:name=systemd:/a"})},
              {kV1 + "/a/memory.limit_in_bytes", Decimal(100 * kMiB)},
              {kV1 + "/a/memory.usage_in_bytes", Decimal(90 * kMiB)},
              {kV1 + "/a/memory.stat",
               Lines({"cache 47185920", "inactive_file 1048576", "total_inactive_file " + std::to_string(30 * kMiB)})}},
             {},
             {},
             40 * kMiB},
        Case{"v1: a limit set only on a parent group",
             {{"proc/meminfo", kPlenty},
              {"proc/self/cgroup", Lines({"4:memory:/a/b"})},
              {kV1 + "/a/b/memory.limit_in_bytes", kV1NoLimit},
              {kV1 + "/a/b/memory.usage_in_bytes", Decimal(10 * kMiB)},
              {kV1 + "/a/memory.limit_in_bytes", Decimal(64 * kMiB)},
              {kV1 + "/a/memory.usage_in_bytes", Decimal(48 * kMiB)},
              {kV1 + "/memory.limit_in_bytes", kV1NoLimit},
              {kV1 + "/memory.usage_in_bytes", Decimal(8 * kGiB)}},
             {},
             {},
             16 * kMiB},
        Case{"v1: a group charged beyond its limit leaves nothing",
             {{"proc/meminfo", kPlenty},
              {"proc/self/cgroup", Lines({"4:memory:/a"})},
              {kV1 + "/a/memory.limit_in_bytes", Decimal(100 * kMiB)},
              {kV1 + "/a/memory.usage_in_bytes", Decimal(120 * kMiB)}},
             {},
             {},
             0},

        // Version 2: one hierarchy, mounted on its own or beside version 1.
        Case{"v2: inactive file pages count as free",
             {{"proc/meminfo", kPlenty},
              {"proc/self/cgroup", Lines({"0::/a"})},
              {"sys/fs/cgroup/a/memory.max", Decimal(100 * kMiB)},
              {"sys/fs/cgroup/a/memory.current", Decimal(90 * kMiB)},
              {"sys/fs/cgroup/a/memory.stat",
               Lines({"anon 12345", "active_file 1048576", "inactive_file " + std::to_string(30 * kMiB)})}},
             {},
             {},
             40 * kMiB},
        Case{"v2: a limit set only two groups up",
             {{"proc/meminfo", kPlenty},
              {"proc/self/cgroup", Lines({"0::/a/b/c"})},
              {"sys/fs/cgroup/a/b/c/memory.max", "max\n"},
              {"sys/fs/cgroup/a/b/c/memory.current", Decimal(10 * kMiB)},
              {"sys/fs/cgroup/a/b/memory.max", "max\n"},
              {"sys/fs/cgroup/a/b/memory.current", Decimal(10 * kMiB)},
              {"sys/fs/cgroup/a/memory.max", Decimal(64 * kMiB)},
              {"sys/fs/cgroup/a/memory.current", Decimal(48 * kMiB)}},
             {},
             {},
             16 * kMiB},
        Case{"v2 beside v1, under unified",
             {{"proc/meminfo", kPlenty},
              {"proc/self/cgroup", Lines({"4:memory:/", "0::/a"})},
              {"sys/fs/cgroup/unified/a/memory.max", Decimal(100 * kMiB)},
              {"sys/fs/cgroup/unified/a/memory.current", Decimal(75 * kMiB)}},
             {},
             {},
             25 * kMiB},

        // Resource limits count what the process uses already.
        Case{"the address-space limit less VmSize",
             {{"proc/meminfo", kPlenty},
              {"proc/self/status", Lines({"VmPeak:\t  400000 kB", "VmSize:\t  307200 kB", "VmData:\t  102400 kB"})}},
             1 * kGiB,
             {},
             1 * kGiB - 300 * kMiB},
        Case{"the data limit less VmData",
             {{"proc/meminfo", kPlenty}, {"proc/self/status", Lines({"VmSize:\t  307200 kB", "VmData:\t  102400 kB"})}},
             {},
             512 * kMiB,
             412 * kMiB},
        Case{"a limit already used up leaves nothing",
             {{"proc/meminfo", kPlenty}, {"proc/self/status", Lines({"VmSize:\t  307200 kB"})}},
             200 * kMiB,
             {},
             0},

        Case{"the least of all of them",
             {{"proc/meminfo", Lines({"MemAvailable:     819200 kB"})},
              {"proc/self/cgroup", Lines({"0::/a"})},
              {"sys/fs/cgroup/a/memory.max", Decimal(1 * kGiB)},
              {"sys/fs/cgroup/a/memory.current", Decimal(100 * kMiB)},
              {"proc/self/status", Lines({"VmSize:\t  307200 kB", "VmData:\t  102400 kB"})}},
             2 * kGiB,
             1 * kGiB,
             800 * kMiB}));

}  // namespace
