#include "core/base/ReplacingFileHost.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <stdlib.h>
#include <sys/stat.h>
#include <windows.h>

#include "core/base/FileAccess.h"
#include "core/base/InterruptGuards.h"
#include "core/base/PathParts.h"
#include "core/base/WideText.h"

namespace {

// The longest path the wide-character API takes, in characters.
constexpr DWORD LONGEST_PATH = 32768;
// The longest name a folder of NTFS or FAT holds, in UTF-16 units.
constexpr std::size_t LONGEST_NAME = 255;
// Enough tries that only a temporary folder filled on purpose runs out.
constexpr int MAX_NAME_TRIES = 100;

bool widePath(const std::string& path, std::wstring& wide)
{
    if (wide_text::fromUtf8(path, wide))
        return true;
    errno = EINVAL;
    return false;
}

bool heldByAnotherProgram(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// The CRT's open shares the file for reading and writing but not for
// deleting: while it is open, no other process can remove it. The C library
// says EACCES for a file that another program holds open, as for one
// without the right to write it; ETXTBSY tells the two apart.
int openWide(const std::wstring& wide, int flags)
{
    const int fd = ::_wopen(wide.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0 && heldByAnotherProgram(_doserrno))
        errno = ETXTBSY;
    return fd;
}

int openWide(const std::string& path, int flags)
{
    std::wstring wide;
    return widePath(path, wide) ? openWide(wide, flags) : -1;
}

// The file an open handle names, links followed, as a path the wide API takes.
bool finalPath(HANDLE handle, std::string& file)
{
    std::wstring target(LONGEST_PATH, L'\0');
    const DWORD length = ::GetFinalPathNameByHandleW(handle, target.data(), LONGEST_PATH, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= LONGEST_PATH)
        return false;
    target.resize(length);
    file = wide_text::toUtf8(target);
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
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    default:
        return EIO;
    }
}

bool failWith(DWORD error)
{
    errno = errnoOf(error);
    return false;
}

DWORD attributesOf(const std::string& file)
{
    std::wstring wide;
    return widePath(file, wide) ? ::GetFileAttributesW(wide.c_str()) : INVALID_FILE_ATTRIBUTES;
}

bool setAttributes(const std::string& file, DWORD attributes)
{
    std::wstring wide;
    return widePath(file, wide) &&
           (::SetFileAttributesW(wide.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes) ||
            failWith(::GetLastError()));
}

bool isReadOnlyFile(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// A file removed when the console's Ctrl-C, Ctrl-Break or closing ends the
// process. The file cannot be removed while a handle holds it, so the
// handler closes that handle first; the process ends right after.
struct GuardedFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::array<wchar_t, LONGEST_PATH> path{};
};

InterruptGuards<GuardedFile, 4> guards;

// Runs on a thread of its own.
BOOL WINAPI removeGuardedFiles(DWORD)
{
    guards.actOnArmed([](const GuardedFile& file) {
        ::CloseHandle(file.handle);
        ::DeleteFileW(file.path.data());
    });
    return FALSE;  // the system's own handler ends the process as it always does
}

class WindowsHost final : public ReplacingFileHost {
public:
    bool look(const std::string& path, Found& found) override
    {
        found.kind = Kind::Missing;
        found.file = path;
        found.links = 1;
        std::wstring wide;
        if (!widePath(path, wide))
            return false;
        const HANDLE handle = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return true;
        BY_HANDLE_FILE_INFORMATION information{};
        const bool onDisk =
            ::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &information);
        const bool regular = onDisk && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        found.kind = regular ? Kind::Regular : Kind::Stream;
        found.links = regular ? information.nNumberOfLinks : 1;
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (regular && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            finalPath(handle, found.file);
        ::CloseHandle(handle);
        return true;
    }

    bool nameFits(const std::string& file) override
    {
        std::wstring name;
        if (!widePath(file.substr(folderPart(file).size()), name))
            return false;
        if (name.size() <= LONGEST_NAME)
            return true;
        errno = ENAMETOOLONG;
        return false;
    }

    std::string processTag() override { return std::to_string(::GetCurrentProcessId()); }

    // A pipe's open never waits on Windows: one without a server fails at once.
    int openStream(const std::string& path, bool) override { return openWide(path, _O_WRONLY | _O_APPEND); }

    bool mayWrite(const std::string& file) override
    {
        const int fd = openWide(file, _O_WRONLY);
        if (fd >= 0)
            return file_access::close(fd);
        const int error = errno;
        const bool onlyReadOnly = isReadOnlyFile(attributesOf(file));
        errno = error;
        return onlyReadOnly;
    }

    bool listFolder(const std::string& folder, std::vector<std::string>& names) override
    {
        std::wstring pattern;
        if (!widePath(folder + "*", pattern))
            return false;
        WIN32_FIND_DATAW entry{};
        const HANDLE found = ::FindFirstFileW(pattern.c_str(), &entry);
        if (found == INVALID_HANDLE_VALUE)
            return failWith(::GetLastError());
        // Closed however the loop ends: a name may find no memory.
        const std::unique_ptr<void, decltype(&::FindClose)> search(found, ::FindClose);
        do
            names.push_back(wide_text::toUtf8(entry.cFileName));
        while (::FindNextFileW(search.get(), &entry));
        return true;
    }

    // A live writer holds its temporary file open without sharing it for
    // deleting, so only one whose writer has gone can be removed.
    void removeAbandoned(const std::string& path) noexcept override
    {
        try {
            std::wstring wide;
            if (!widePath(path, wide))
                return;
            const DWORD attributes = ::GetFileAttributesW(wide.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0)
                ::DeleteFileW(wide.c_str());
        } catch (...) {
            // Without memory for the wide name the file stays, for a later run.
        }
    }

    int createExclusively(const std::string& path, bool) override
    {
        return openWide(path, _O_RDWR | _O_CREAT | _O_EXCL);
    }

    // A second handle would hold the file against its own move as well.
    int keepHeld(int) noexcept override { return -1; }

    bool giveOwner(int, const std::string&) override { return true; }

    // The read-only attribute is not copied: a success clears it.
    bool copyAttributes(int fd, const std::string& like) override
    {
        const DWORD attributes = attributesOf(like);
        const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        if (attributes == INVALID_FILE_ATTRIBUTES || kept == 0)
            return true;
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = kept;
        const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
        return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) || failWith(::GetLastError());
    }

    bool giveMode(int, const std::string&) override { return true; }

    int openAnonymous() override
    {
        static std::atomic<unsigned> counter{0};
        std::wstring folder(MAX_PATH + 1, L'\0');
        const DWORD length = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
        if (length == 0 || length > folder.size()) {
            errno = EACCES;
            return -1;
        }
        folder.resize(length);
        const std::wstring stem = folder + L"kestrane-" + std::to_wstring(::GetCurrentProcessId()) + L"-";
        for (int attempt = 0; attempt < MAX_NAME_TRIES; ++attempt) {
            const std::wstring name = stem + std::to_wstring(counter++) + L".tmp";
            const int fd = openWide(name, _O_RDWR | _O_CREAT | _O_EXCL | _O_TEMPORARY | _O_SHORT_LIVED);
            if (fd >= 0 || errno != EEXIST)
                return fd;
        }
        return -1;
    }

    // NTFS makes no promise about the order of data and rename: the data
    // goes to the disk first, whether or not it is asked for.
    bool closeWritten(int fd, bool) override
    {
        const bool stored = ::_commit(fd) == 0;
        const int error = errno;
        const bool closed = file_access::close(fd);
        if (!stored)
            errno = error;
        return stored && closed;
    }

    bool close(int fd) noexcept override { return file_access::close(fd); }

    // A read-only file cannot be replaced: it loses the attribute only for
    // the move, and gets it back when the move fails.
    bool moveIntoPlace(const std::string& from, const std::string& to) override
    {
        std::wstring wideFrom, wideTo;
        if (!widePath(from, wideFrom) || !widePath(to, wideTo))
            return false;
        const DWORD attributes = ::GetFileAttributesW(wideTo.c_str());
        const bool readOnly = isReadOnlyFile(attributes);
        if (readOnly && !setAttributes(to, attributes & ~DWORD{FILE_ATTRIBUTE_READONLY}))
            return false;
        if (::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = ::GetLastError();
        if (readOnly)
            ::SetFileAttributesW(wideTo.c_str(), attributes);
        return failWith(error);
    }

    // MOVEFILE_WRITE_THROUGH has the move on the disk before it returns.
    bool flushFolder(const std::string&) override { return true; }

    bool makeWritable(const std::string& file, bool& changed) override
    {
        changed = false;
        const DWORD attributes = attributesOf(file);
        if (!isReadOnlyFile(attributes))
            return true;
        changed = setAttributes(file, attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
        return changed;
    }

    void makeReadOnly(const std::string& file) noexcept override
    {
        try {
            const DWORD attributes = attributesOf(file);
            if (attributes != INVALID_FILE_ATTRIBUTES)
                setAttributes(file, attributes | FILE_ATTRIBUTE_READONLY);
        } catch (...) {
            // Without memory for the wide name the attribute stays cleared.
        }
    }

    int openInPlace(const std::string& file) override { return openWide(file, _O_WRONLY); }

    bool cutTo(int fd, std::uint64_t length) override
    {
        const errno_t error = ::_chsize_s(fd, static_cast<__int64>(length));
        errno = error;
        return error == 0;
    }

    void remove(const std::string& path) noexcept override
    {
        try {
            std::wstring wide;
            if (wide_text::fromUtf8(path, wide))
                ::_wunlink(wide.c_str());
        } catch (...) {
            // Without memory for the wide name the file stays, as after a kill.
        }
    }

    int guardAgainstInterrupts(const std::string& path, int fd) noexcept override
    {
        static const bool installed = ::SetConsoleCtrlHandler(removeGuardedFiles, TRUE) != 0;
        if (!installed)
            return -1;
        try {
            std::wstring wide;
            if (!widePath(path, wide) || wide.size() >= LONGEST_PATH)
                return -1;
            const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
            return guards.take([&](GuardedFile& into) {
                std::wmemcpy(into.path.data(), wide.c_str(), wide.size() + 1);
                into.handle = handle;
                return true;
            });
        } catch (...) {
            // Not guarded: a later replacing removes the file.
        }
        return -1;
    }

    void release(int guard) noexcept override { guards.release(guard); }
};

}  // namespace

ReplacingFileHost& systemReplacingFileHost()
{
    static WindowsHost host;
    return host;
}
