#include "core/base/ReplacingFileHost.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <windows.h>

#include "core/base/FileAccess.h"
#include "core/base/WideText.h"

namespace ReplacingFileHost {
namespace {

// The longest path the wide-character API takes, in characters.
constexpr DWORD LONGEST_PATH = 32768;

bool heldByAnotherProgram(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// The C library says EACCES for a file that another program holds open, as
// for one without the right to write it; ETXTBSY tells the two apart.
int openWide(const std::string& path, int flags)
{
    std::wstring wide;
    if (!WideText::fromUtf8(path, wide)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::_wopen(wide.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0 && heldByAnotherProgram(_doserrno))
        errno = ETXTBSY;
    return fd;
}

// The file an open handle names, links followed, as a path the wide API takes.
bool finalPath(HANDLE handle, std::string& file)
{
    std::wstring target(LONGEST_PATH, L'\0');
    const DWORD length = ::GetFinalPathNameByHandleW(handle, target.data(), LONGEST_PATH, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= LONGEST_PATH)
        return false;
    target.resize(length);
    file = WideText::toUtf8(target);
    return true;
}

int errnoOf(DWORD error)
{
    if (heldByAnotherProgram(error))
        return ETXTBSY;
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

}  // namespace

bool look(const std::string& path, Found& found)
{
    found.kind = Kind::missing;
    found.file = path;
    std::wstring wide;
    if (!WideText::fromUtf8(path, wide)) {
        errno = EINVAL;
        return false;
    }
    const HANDLE handle = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return true;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool onDisk = ::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &information);
    const bool regular = onDisk && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    found.kind = regular ? Kind::regular : Kind::stream;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (regular && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        finalPath(handle, found.file);
    ::CloseHandle(handle);
    return true;
}

// After the last separator, or after a drive letter's colon: "C:room.t3d"
// lies in drive C's current folder.
std::string folderPart(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    if (slash != std::string::npos)
        return path.substr(0, slash + 1);
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
}

std::string processTag()
{
    return std::to_string(::GetCurrentProcessId());
}

// A pipe's open never waits on Windows: one without a server fails at once.
int openStream(const std::string& path, bool)
{
    return openWide(path, _O_WRONLY | _O_APPEND);
}

bool writableInPlace(const std::string& file)
{
    const int fd = openWide(file, _O_WRONLY);
    return fd >= 0 && FileAccess::close(fd);
}

int openCutToNothing(const std::string& file)
{
    return openWide(file, _O_WRONLY | _O_TRUNC);
}

// The read-only attribute is not copied: the old file has lost it before
// it is replaced.
int createExclusively(const std::string& path, const std::string* like)
{
    const int fd = openWide(path, _O_WRONLY | _O_CREAT | _O_EXCL);
    std::wstring widePath, wideLike;
    if (fd < 0 || like == nullptr || !WideText::fromUtf8(path, widePath) || !WideText::fromUtf8(*like, wideLike))
        return fd;
    const DWORD attributes = ::GetFileAttributesW(wideLike.c_str());
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (attributes != INVALID_FILE_ATTRIBUTES && kept != 0)
        ::SetFileAttributesW(widePath.c_str(), kept);
    return fd;
}

// NTFS makes no promise about the order of data and rename: the data goes
// to the disk first.
bool closeWritten(int fd)
{
    const bool stored = ::_commit(fd) == 0;
    const int error = errno;
    const bool closed = FileAccess::close(fd);
    if (!stored)
        errno = error;
    return stored && closed;
}

bool moveIntoPlace(const std::string& from, const std::string& to)
{
    std::wstring wideFrom, wideTo;
    if (!WideText::fromUtf8(from, wideFrom) || !WideText::fromUtf8(to, wideTo)) {
        errno = EINVAL;
        return false;
    }
    if (::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = errnoOf(::GetLastError());
    return false;
}

void remove(const std::string& path) noexcept
{
    try {
        std::wstring wide;
        if (WideText::fromUtf8(path, wide))
            ::_wunlink(wide.c_str());
    } catch (...) {
        // Without memory for the wide name the file stays, as after a kill.
    }
}

}  // namespace ReplacingFileHost
