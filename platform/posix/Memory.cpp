#include "platform/Memory.h"
#include "platform/posix/Memory.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>

namespace platform::posix {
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
// too, so the walk goes up to the root: "/a/b" is "/a/b", "/a", then ""
// (the root), one step for each slash and the root, so that it ends whatever
// the path holds.
Bytes GroupHeadroom(const std::string& root, std::string path, const char* limitName, const char* usageName,
                    const char* inactiveName)
{
    Bytes least;
    for (auto levels = std::count(path.begin(), path.end(), '/'); levels >= 0; --levels) {
        const std::string folder = root + path;
        const Bytes limit = Number(folder + "/" + limitName);
        const Bytes usage = Number(folder + "/" + usageName);
        // A v1 group without a limit says so with a number near 2^63.
        if (limit && usage && *limit < (std::uint64_t{1} << 62)) {
            const std::uint64_t inactive = Field(folder + "/memory.stat", inactiveName).value_or(0);
            const std::uint64_t used = *usage > inactive ? *usage - inactive : 0;
            least = Least(least, *limit > used ? *limit - used : 0);
        }
        const auto slash = path.find_last_of('/');
        path.erase(slash == std::string::npos ? 0 : slash);
    }
    return least;
}

Bytes ControlGroupHeadroom(const MemorySources& sources)
{
    const std::string groups = sources.sys + "/fs/cgroup";
    std::ifstream in(sources.proc + "/self/cgroup");
    std::string line;
    Bytes least;
    while (std::getline(in, line)) {
        // hierarchy:controllers:path
        const auto first = line.find(':');
        const auto second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        if (path == "/")
            path.clear();
        if (controllers.empty()) {
            // Version 2: mounted on its own, or beside version 1 under "unified".
            for (const std::string& root : {groups, groups + "/unified"})
                least = Least(least, GroupHeadroom(root, path, "memory.max", "memory.current", "inactive_file"));
        } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
            least = Least(least, GroupHeadroom(groups + "/memory", path, "memory.limit_in_bytes",
                                               "memory.usage_in_bytes", "total_inactive_file"));
        }
    }
    return least;
}

Bytes SoftLimit(int resource)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return limit.rlim_cur;
}

// What a resource limit leaves, given how much of it the process uses
// already (the field of /proc/self/status that counts it).
Bytes LimitHeadroom(Bytes limit, const MemorySources& sources, const char* usedField)
{
    if (!limit)
        return std::nullopt;
    const std::uint64_t used = Field(sources.proc + "/self/status", usedField, 1024).value_or(0);
    return *limit > used ? *limit - used : 0;
}

}  // namespace

MemorySources ProcessMemorySources()
{
    MemorySources sources;
    sources.addressSpaceLimit = SoftLimit(RLIMIT_AS);
    sources.dataLimit = SoftLimit(RLIMIT_DATA);
    return sources;
}

std::optional<std::uint64_t> AvailableMemory(const MemorySources& sources)
{
    Bytes least = Field(sources.proc + "/meminfo", "MemAvailable:", 1024);
    least = Least(least, ControlGroupHeadroom(sources));
    least = Least(least, LimitHeadroom(sources.addressSpaceLimit, sources, "VmSize:"));
    least = Least(least, LimitHeadroom(sources.dataLimit, sources, "VmData:"));
    return least;
}

}  // namespace platform::posix

namespace platform {

std::optional<std::uint64_t> AvailableMemory()
{
    return posix::AvailableMemory(posix::ProcessMemorySources());
}

}  // namespace platform
