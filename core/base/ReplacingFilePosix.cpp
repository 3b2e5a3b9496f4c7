#include "core/base/ReplacingFileHost.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/FileAccess.h"

namespace ReplacingFileHost {
namespace {

// As many links as the kernel follows in one path.
constexpr int MAX_LINKS = 40;

// The links of /proc name the open files of processes: what is written
// there goes to that process's descriptor (/dev/stdout leads there).
bool isProcessLink(const std::string& path)
{
    return path.rfind("/proc/", 0) == 0;
}

// The file path names once its symbolic links are followed, which need not
// exist; throughProc tells whether a link on the way is one of /proc.
bool followLinks(std::string path, std::string& file, bool& throughProc)
{
    throughProc = false;
    for (int hop = 0; hop <= MAX_LINKS; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            file = std::move(path);
            return true;
        }
        throughProc = throughProc || isProcessLink(path);
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) == target.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : folderPart(path) + target;
    }
    errno = ELOOP;
    return false;
}

}  // namespace

bool look(const std::string& path, Found& found)
{
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    bool throughProc = false;
    if (!followLinks(path, found.file, throughProc))
        return false;
    if (throughProc || (exists && !S_ISREG(info.st_mode)))
        found.kind = Kind::stream;
    else
        found.kind = exists ? Kind::regular : Kind::missing;
    return true;
}

std::string folderPart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string processTag()
{
    return std::to_string(::getpid());
}

int openStream(const std::string& path, bool waitForReader)
{
    constexpr int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC;
    if (waitForReader)
        return ::open(path.c_str(), flags);
    // Without a reader a pipe's open fails at once (ENXIO); the writes then
    // wait for the reader as usual.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK);
    if (fd >= 0 && ::fcntl(fd, F_SETFL, O_APPEND) != 0) {
        const int error = errno;
        FileAccess::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool writableInPlace(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return fd >= 0 && FileAccess::close(fd);
}

int openCutToNothing(const std::string& file)
{
    return ::open(file.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
}

int createExclusively(const std::string& path, const std::string* like)
{
    struct stat old {};
    const bool copying = like != nullptr && ::stat(like->c_str(), &old) == 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, copying ? 0600 : 0666);
    if (fd < 0 || !copying)
        return fd;
    // Only root may give a file away; anyone else's new file stays theirs.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
        static_cast<void>(::fchown(fd, old.st_uid, old.st_gid));
    static_cast<void>(::fchmod(fd, (old.st_mode & 07777) | S_IWUSR));
    return fd;
}

// ext4 and btrfs write out a file that is renamed over another before the
// rename itself reaches the disk (ext4's auto_da_alloc), so the close is all
// it takes; waiting for the disk here cost more than the conversion of a
// small scene.
bool closeWritten(int fd)
{
    return FileAccess::close(fd);
}

bool moveIntoPlace(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void remove(const std::string& path) noexcept
{
    ::unlink(path.c_str());
}

}  // namespace ReplacingFileHost
