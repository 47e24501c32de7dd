#pragma once

#include <string>

// Saving a file on POSIX systems, for platform::SaveFile.
namespace platform::posix {

void SaveFile(const std::string& fileName, const std::string& bytes);

}  // namespace platform::posix
