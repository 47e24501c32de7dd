#pragma once

#include <string>

// Whole-file reading and writing for the string list. Both throw Exception.
namespace platform {

// Reads a regular file whole. Anything else (a folder, a FIFO, a device) is
// refused before a read could block or run forever.
std::string ReadRegularFile(const std::string& fileName);

// Replaces the file only once every byte is written and flushed, so a failed
// save leaves the previous file as it was. A target that exists and is not a
// regular file is refused.
void WriteFileAtomically(const std::string& fileName, const std::string& bytes);

}  // namespace platform
