#pragma once

#include <cstdint>
#include <limits>
#include <string>

// Whole-file reading and writing for the string list. Both throw Exception.
namespace platform {

// Reads a regular file whole. Anything else (a folder, a FIFO, a device) is
// refused before a read could block or run forever, and so is a file larger
// than memoryLimit bytes, before any of it is read.
std::string ReadRegularFile(const std::string& fileName,
                            std::uint64_t memoryLimit = std::numeric_limits<std::uint64_t>::max());

// Replaces the file only once every byte is written and flushed, so a failed
// save leaves the previous file as it was. A target that exists and is not a
// regular file is refused.
void WriteFileAtomically(const std::string& fileName, const std::string& bytes);

}  // namespace platform
