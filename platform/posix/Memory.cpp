#include "platform/Memory.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace platform {
namespace {

using Bytes = std::optional<std::uint64_t>;

Bytes Least(Bytes a, Bytes b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

// The value after "key" in a file of "key value" lines (meminfo, status,
// memory.stat), times unit.
Bytes Field(const std::string& file, const std::string& key, std::uint64_t unit = 1)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        std::uint64_t value = 0;
        if (fields >> name >> value && name == key)
            return value * unit;
    }
    return std::nullopt;
}

// A file holding one number; "max" (no limit) and nonsense give nothing.
Bytes Number(const std::string& file)
{
    std::ifstream in(file);
    std::uint64_t value = 0;
    if (in >> value)
        return value;
    return std::nullopt;
}

// What a control group lets its members still take: its limit less the
// memory charged to it, counting inactive file pages as free, since the
// kernel drops them before it kills. The limits of the parent groups apply
// too, so the walk goes up to the root.
Bytes GroupHeadroom(const std::string& root, std::string path, const char* limitName, const char* usageName,
                    const char* inactiveName)
{
    Bytes least;
    for (;;) {
        const std::string folder = root + path;
        const Bytes limit = Number(folder + "/" + limitName);
        const Bytes usage = Number(folder + "/" + usageName);
        // A v1 group without a limit says so with a number near 2^63.
        if (limit && usage && *limit < (std::uint64_t{1} << 62)) {
            const std::uint64_t inactive = Field(folder + "/memory.stat", inactiveName).value_or(0);
            const std::uint64_t used = *usage > inactive ? *usage - inactive : 0;
            least = Least(least, *limit > used ? *limit - used : 0);
        }
        if (path.empty())
            return least;
        const auto slash = path.find_last_of('/');
        path.erase(slash == std::string::npos ? 0 : slash);
    }
}

Bytes ControlGroupHeadroom()
{
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    Bytes least;
    while (std::getline(in, line)) {
        // hierarchy:controllers:path
        const auto first = line.find(':');
        const auto second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        // "/a/b" walks up as "/a/b", "/a", "" (the root).
        std::string path = line.substr(second + 1);
        if (path == "/")
            path.clear();
        if (controllers.empty()) {
            for (const char* root : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"})
                least = Least(least, GroupHeadroom(root, path, "memory.max", "memory.current", "inactive_file"));
        } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
            least = Least(least, GroupHeadroom("/sys/fs/cgroup/memory", path, "memory.limit_in_bytes",
                                               "memory.usage_in_bytes", "total_inactive_file"));
        }
    }
    return least;
}

#ifndef _WIN32
// What a resource limit leaves of it, given how much of it is in use.
Bytes LimitHeadroom(int resource, const char* usedField)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const std::uint64_t used = Field("/proc/self/status", usedField, 1024).value_or(0);
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}
#endif

}  // namespace

std::optional<std::uint64_t> AvailableMemory()
{
    Bytes least = Field("/proc/meminfo", "MemAvailable:", 1024);
    least = Least(least, ControlGroupHeadroom());
#ifndef _WIN32
    least = Least(least, LimitHeadroom(RLIMIT_AS, "VmSize:"));
    least = Least(least, LimitHeadroom(RLIMIT_DATA, "VmData:"));
#endif
    return least;
}

}  // namespace platform
