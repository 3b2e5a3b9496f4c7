#include "core/base/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "core/base/WideText.h"

namespace file_access {
namespace {

// The CRT and ReadFile take 32-bit counts; larger requests go in steps.
constexpr std::size_t MAX_STEP = std::size_t{1} << 30;

// The wide form of path, or false with errno set when it is no UTF-8.
bool widePath(const std::string& path, std::wstring& wide)
{
    if (wide_text::fromUtf8(path, wide))
        return true;
    errno = EINVAL;
    return false;
}

int openWide(const std::string& path, int flags)
{
    std::wstring wide;
    if (!widePath(path, wide))
        return -1;
    // Binary mode keeps the runtime from translating line ends or stopping at Ctrl-Z, so counts
    // and offsets match the bytes on disk.
    return ::_wopen(wide.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

unsigned int step(std::size_t count)
{
    // A request for 3 GiB becomes 1 GiB, which also keeps the count within the int that _read and
    // _write return.
    return static_cast<unsigned int>(std::min(count, MAX_STEP));
}

}  // namespace

int openForReading(const std::string& path)
{
    return openWide(path, _O_RDONLY);
}

bool describe(int fd, Status& status)
{
    struct _stat64 info {};
    if (::_fstat64(fd, &info) != 0)
        return false;
    status.directory = (info.st_mode & _S_IFMT) == _S_IFDIR;
    status.regular = (info.st_mode & _S_IFMT) == _S_IFREG;
    status.size = status.regular ? static_cast<std::uint64_t>(info.st_size) : 0;
    return true;
}

bool seekTo(int fd, std::uint64_t offset)
{
    return ::_lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) >= 0;
}

long long readSome(int fd, char* where, std::size_t count)
{
    return ::_read(fd, where, step(count));
}

long long readAt(int fd, char* where, std::size_t count, std::uint64_t offset)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    OVERLAPPED at{};
    // The offset is split into 32-bit halves: 5 GiB gives OffsetHigh 1 and Offset 0x40000000. On a
    // synchronous handle this read still moves the file position, so a later readSome needs seekTo
    // first.
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (::ReadFile(handle, where, step(count), &got, &at))
        return got;
    // With an OVERLAPPED given, a read starting at the end of the file fails with this error
    // instead of succeeding with 0 bytes.
    if (::GetLastError() == ERROR_HANDLE_EOF)
        return 0;
    errno = EIO;
    return -1;
}

long long writeSome(int fd, const char* bytes, std::size_t count)
{
    return ::_write(fd, bytes, step(count));
}

// Windows writes a file's cached data back on its own schedule; the move
// that puts it in place flushes it.
void startWriteBack(int, std::uint64_t, std::uint64_t) {}

bool close(int fd)
{
    return ::_close(fd) == 0;
}

}  // namespace file_access
