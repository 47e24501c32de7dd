#pragma once

// A folder of a test's own for the files a file dialog is answered with, and
// their bytes, on every platform. File names are as the program takes them:
// the system's bytes on Linux, UTF-8 on Windows (platform/FileIo.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace testing_support {

// A path as the program names it, and back.
inline std::string FileName(const std::filesystem::path& path)
{
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

inline std::filesystem::path PathOf(std::string_view name)
{
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

// Made empty under the system's temporary folder, and removed with all it
// holds when this goes. Its name is the running test's and a random number:
// the same test may run at the same time from another build.
class TempFolder {
public:
    TempFolder()
    {
        std::string name = "ketralune-";
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string(test->test_suite_name()) + "-" + test->name() + "-";
        for (char& c : name)
            if (c == '/' || c == '\\')
                c = '-';
        name += std::to_string(std::random_device()());
        folder_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(folder_);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // Windows removes no read-only file: each is made writable first.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // A name in the folder, as a file dialog gives it back, and as the
    // standard library takes it.
    std::string Path(std::string_view name) const { return FileName(File(name)); }
    std::filesystem::path File(std::string_view name) const { return folder_ / PathOf(name); }
    // The names the folder holds, sorted.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(FileName(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path folder_;
};

inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream file(PathOf(path), std::ios::binary);
    if (!file)
        ADD_FAILURE() << "cannot read " << path;
    return {std::istreambuf_iterator<char>(file), {}};
}

inline void WriteFileBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream file(PathOf(path), std::ios::binary | std::ios::trunc);
    if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        ADD_FAILURE() << "cannot write " << path;
}

}  // namespace testing_support
