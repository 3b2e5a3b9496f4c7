#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The file operations the reader and the writer use, on the host's own API.
// Paths are UTF-8; on Windows they are opened through the wide-character
// API, so that names in any script open. Files are open descriptors (owned
// with FileDescriptor); every failure sets errno. The functions that take a
// path throw std::bad_alloc when memory for its wide form runs out.
namespace file_access {

// Opens an existing file for reading; -1 on failure.
int openForReading(const std::string& path);

struct Status {
    bool directory = false;
    bool regular = false;
    std::uint64_t size = 0;  // bytes, for a regular file
};

// False when the system cannot tell.
bool describe(int fd, Status& status);

// Moves the position of the next readSome to offset; false on failure.
bool seekTo(int fd, std::uint64_t offset);

// Reads up to count bytes at the position, moving it on: the bytes read, 0
// at the end of the file, -1 on a failure other than an interruption.
long long readSome(int fd, char* where, std::size_t count);

// Reads up to count bytes at offset, leaving the position of readSome alone
// where the system allows; several threads may read one descriptor at once.
// As readSome for the result.
long long readAt(int fd, char* where, std::size_t count, std::uint64_t offset);

// Writes up to count bytes: the bytes written, -1 on a failure other than an
// interruption.
long long writeSome(int fd, const char* bytes, std::size_t count);

// Asks the system to start writing count bytes at offset of a file to its
// device now, without waiting for it, so that less is left to write when
// the file is closed or renamed. Does nothing where the system has no such
// call or fd is not a file; errno is left as it was.
void startWriteBack(int fd, std::uint64_t offset, std::uint64_t count);

// Closes fd; false when the system reports that the data may not have
// reached the file.
bool close(int fd);

}  // namespace FileAccess
