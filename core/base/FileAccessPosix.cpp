/*
 * Thin wrappers over the POSIX descriptor calls that report failure as a negative result or false,
 * with errno as the system set it. A read or write that a signal stops before it moves a byte is
 * repeated; a short count goes back as it is, so the caller loops for the rest.
 */
#include "core/base/FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file_access {

int openForReading(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

bool describe(int fd, Status& status)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    status.directory = S_ISDIR(info.st_mode);
    status.regular = S_ISREG(info.st_mode);
    status.size = status.regular ? static_cast<std::uint64_t>(info.st_size) : 0;
    return true;
}

bool seekTo(int fd, std::uint64_t offset)
{
    return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

long long readSome(int fd, char* where, std::size_t count)
{
    for (;;) {
        const ssize_t got = ::read(fd, where, count);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// pread leaves the descriptor's own offset alone, so this does not disturb a readSome sequence.
long long readAt(int fd, char* where, std::size_t count, std::uint64_t offset)
{
    for (;;) {
        const ssize_t got = ::pread(fd, where, count, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

long long writeSome(int fd, const char* bytes, std::size_t count)
{
    for (;;) {
        const ssize_t done = ::write(fd, bytes, count);
        if (done >= 0 || errno != EINTR)
            return done;
    }
}

void startWriteBack(int fd, std::uint64_t offset, std::uint64_t count)
{
#ifdef SYNC_FILE_RANGE_WRITE
    // Only a hint: its failure is dropped, and errno keeps what an earlier call left.
    const int saved = errno;
    ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(count), SYNC_FILE_RANGE_WRITE);
    errno = saved;
#else
    (void)fd;
    (void)offset;
    (void)count;
#endif
}

bool close(int fd)
{
    return ::close(fd) == 0;
}

}  // namespace FileAccess
