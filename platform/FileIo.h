#pragma once

#include <cstdint>
#include <limits>
#include <string>

// Whole-file reading and writing for the string list. Both throw Exception.
// File names are the system's: its bytes on Linux, UTF-8 on Windows (where the
// system keeps them in UTF-16), so that a name in any script can be used.
namespace platform {

// Reads a regular file whole. Anything else (a folder, a FIFO, a device) is
// refused before a read could block or run forever, and so is a file larger
// than memoryLimit bytes, before any of it is read.
std::string ReadRegularFile(const std::string& fileName,
                            std::uint64_t memoryLimit = std::numeric_limits<std::uint64_t>::max());

// Puts the bytes in the file, which stays the same file: a symbolic link
// keeps pointing at it, every hard link shows the new bytes, and its owner,
// group, mode and extended attributes stay. Where a new file can be all that,
// it is written beside the old one and renamed onto it, so a failure leaves
// the old file as it was; otherwise the old file is overwritten in place
// after the space is claimed. A target that exists and is not a regular file
// is refused.
void SaveFile(const std::string& fileName, const std::string& bytes);

}  // namespace platform
