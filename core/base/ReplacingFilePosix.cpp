#include "core/base/ReplacingFileHost.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "core/base/FileAccess.h"
#include "core/base/InterruptGuards.h"
#include "core/base/PathParts.h"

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
        path = target.front() == '/' ? target : std::string(folderPart(path)) + target;
    }
    errno = ELOOP;
    return false;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Closes fd keeping the errno of the failure that came before.
int closeAfterFailure(int fd)
{
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// The value of the extended attribute name of path, or of the file open at
// fd when path is null; false when it cannot be read.
bool readAttribute(const char* path, int fd, const char* name, std::string& value)
{
    for (;;) {
        const ssize_t size = path ? ::getxattr(path, name, nullptr, 0) : ::fgetxattr(fd, name, nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = path ? ::getxattr(path, name, value.data(), value.size())
                                 : ::fgetxattr(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)  // it grew in between
            return false;
    }
}

// The names of the extended attributes of path, each ended by a zero byte.
bool attributeNames(const char* path, std::string& names)
{
    for (;;) {
        const ssize_t size = ::listxattr(path, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;  // a file system without them: none to copy
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::listxattr(path, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// The files an interrupt removes before the process ends, by their
// absolute paths.
using GuardedPath = std::array<char, PATH_MAX>;
InterruptGuards<GuardedPath, 8> guards;
constexpr std::array<int, 4> INTERRUPTS = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
std::array<struct sigaction, INTERRUPTS.size()> previousActions{};

// Removes every guarded file, then lets the signal do what it did before
// the guard was installed (for most, ending the process with its status).
void removeGuardedFiles(int signal)
{
    const int error = errno;
    guards.actOnArmed([](const GuardedPath& path) { ::unlink(path.data()); });
    for (std::size_t i = 0; i < INTERRUPTS.size(); ++i)
        if (INTERRUPTS[i] == signal)
            ::sigaction(signal, &previousActions[i], nullptr);
    ::raise(signal);
    errno = error;
}

// Installs the handler for the interrupts that are not ignored: a program
// started to ignore hang-ups (nohup) keeps ignoring them.
bool installInterruptHandler()
{
    struct sigaction action {};
    action.sa_handler = removeGuardedFiles;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < INTERRUPTS.size(); ++i) {
        if (::sigaction(INTERRUPTS[i], nullptr, &previousActions[i]) != 0 ||
            ((previousActions[i].sa_flags & SA_SIGINFO) == 0 && previousActions[i].sa_handler == SIG_IGN))
            continue;
        ::sigaction(INTERRUPTS[i], &action, nullptr);
    }
    return true;
}

// The absolute form of path, so that a change of the current folder does
// not send the handler elsewhere; false when it does not fit.
bool absolutePath(const std::string& path, GuardedPath& into)
{
    std::size_t length = 0;
    if (path.front() != '/') {
        if (::getcwd(into.data(), into.size()) == nullptr)
            return false;
        length = std::strlen(into.data());
        into[length++] = '/';
    }
    if (length + path.size() >= into.size())
        return false;
    std::memcpy(into.data() + length, path.c_str(), path.size() + 1);
    return true;
}

class PosixHost final : public ReplacingFileHost {
public:
    bool look(const std::string& path, Found& found) override
    {
        struct stat info {};
        const bool exists = ::stat(path.c_str(), &info) == 0;
        bool throughProc = false;
        if (!followLinks(path, found.file, throughProc))
            return false;
        if (throughProc || (exists && !S_ISREG(info.st_mode)))
            found.kind = Kind::Stream;
        else
            found.kind = exists ? Kind::Regular : Kind::Missing;
        found.links = exists ? static_cast<unsigned>(info.st_nlink) : 1;
        return true;
    }

    bool nameFits(const std::string& file) override
    {
        const std::string folder(folderPart(file));
        errno = 0;
        const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
        if (longest < 0)
            return errno == 0;  // no limit
        if (file.size() - folder.size() <= static_cast<std::size_t>(longest))
            return true;
        errno = ENAMETOOLONG;
        return false;
    }

    std::string processTag() override { return std::to_string(::getpid()); }

    int openStream(const std::string& path, bool waitForReader) override
    {
        constexpr int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC;
        if (waitForReader)
            return ::open(path.c_str(), flags);
        // Without a reader a pipe's open fails at once (ENXIO); the writes
        // then wait for the reader as usual.
        const int fd = ::open(path.c_str(), flags | O_NONBLOCK);
        if (fd >= 0 && ::fcntl(fd, F_SETFL, O_APPEND) != 0)
            return closeAfterFailure(fd);
        return fd;
    }

    bool mayWrite(const std::string& file) override
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0)
            return ::close(fd) == 0;
        struct stat info {};
        const int error = errno;
        const bool onlyProtected = error == EACCES && ::stat(file.c_str(), &info) == 0 && info.st_uid == ::geteuid() &&
                                   !(info.st_mode & S_IWUSR);
        errno = error;
        return onlyProtected;
    }

    bool listFolder(const std::string& folder, std::vector<std::string>& names) override
    {
        // Closed however the loop ends: a name may find no memory.
        const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
        if (!entries)
            return false;
        while (const dirent* entry = ::readdir(entries.get()))
            names.emplace_back(entry->d_name);
        return true;
    }

    // A live writer holds a lock on its temporary file: one that can be
    // locked has none left.
    void removeAbandoned(const std::string& path) noexcept override
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && sameFile(opened, named))
            ::unlink(path.c_str());
        ::close(fd);
    }

    // The lock is taken after the file is made, so a cleaner may have taken
    // the unlocked file away in between: then the name is tried again.
    int createExclusively(const std::string& path, bool privately) override
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                              privately ? S_IRUSR | S_IWUSR : 0666);
        if (fd < 0)
            return fd;
        struct stat opened {
        }, named{};
        if (::flock(fd, LOCK_EX) != 0 && errno != ENOLCK && errno != EOPNOTSUPP)
            return closeAfterFailure(fd);
        if (::fstat(fd, &opened) != 0)
            return closeAfterFailure(fd);
        if (::lstat(path.c_str(), &named) != 0 || !sameFile(opened, named)) {
            ::close(fd);
            errno = EEXIST;
            return -1;
        }
        return fd;
    }

    // The lock belongs to the open file, which a duplicate keeps open.
    int keepHeld(int fd) noexcept override { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

    bool giveOwner(int fd, const std::string& like) override
    {
        struct stat old {
        }, made{};
        if (::stat(like.c_str(), &old) != 0 || ::fstat(fd, &made) != 0)
            return false;
        return (old.st_uid == made.st_uid && old.st_gid == made.st_gid) || ::fchown(fd, old.st_uid, old.st_gid) == 0;
    }

    bool copyAttributes(int fd, const std::string& like) override
    {
        std::string names;
        if (!attributeNames(like.c_str(), names))
            return false;
        std::string value, present;
        for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
            const char* name = names.c_str() + at;
            if (!readAttribute(like.c_str(), -1, name, value))
                return false;
            if (readAttribute(nullptr, fd, name, present) && present == value)
                continue;
            if (::fsetxattr(fd, name, value.data(), value.size(), 0) != 0)
                return false;
        }
        return true;
    }

    bool giveMode(int fd, const std::string& like) override
    {
        struct stat old {};
        return ::stat(like.c_str(), &old) == 0 && ::fchmod(fd, (old.st_mode & 07777) | S_IWUSR) == 0;
    }

    int openAnonymous() override
    {
        const char* configured = std::getenv("TMPDIR");
        const std::string folder = configured != nullptr && configured[0] != '\0' ? configured : "/tmp";
        int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0)
            return fd;
        std::string pattern = folder + "/kestrane-XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0) {
            ::unlink(pattern.c_str());
            return fd;
        }
        return ::memfd_create("kestrane-text", MFD_CLOEXEC);
    }

    // ext4 and btrfs write out a file that is renamed over another before
    // the rename itself reaches the disk (ext4's auto_da_alloc), so the close
    // is all it takes; waiting for the disk here cost more than the
    // conversion of a small scene.
    bool closeWritten(int fd, bool durably) override
    {
        if (durably && ::fsync(fd) != 0) {
            closeAfterFailure(fd);
            return false;
        }
        return ::close(fd) == 0;
    }

    bool close(int fd) noexcept override { return ::close(fd) == 0; }

    bool moveIntoPlace(const std::string& from, const std::string& to) override
    {
        return ::rename(from.c_str(), to.c_str()) == 0;
    }

    bool flushFolder(const std::string& folder) override
    {
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        // Some file systems cannot flush a folder and keep its names safe
        // by other means.
        const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
        const int error = errno;
        ::close(fd);
        errno = error;
        return flushed;
    }

    bool makeWritable(const std::string& file, bool& changed) override
    {
        changed = false;
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0)
            return false;
        if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) != 0)
            return true;
        changed = ::chmod(file.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
        return changed;
    }

    void makeReadOnly(const std::string& file) noexcept override
    {
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0)
            ::chmod(file.c_str(), info.st_mode & 07777 & ~S_IWUSR);
    }

    int openInPlace(const std::string& file) override { return ::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); }

    bool cutTo(int fd, std::uint64_t length) override { return ::ftruncate(fd, static_cast<off_t>(length)) == 0; }

    void remove(const std::string& path) noexcept override { ::unlink(path.c_str()); }

    int guardAgainstInterrupts(const std::string& path, int) noexcept override
    {
        static const bool installed = installInterruptHandler();
        static_cast<void>(installed);
        return guards.take([&](GuardedPath& into) { return absolutePath(path, into); });
    }

    void release(int guard) noexcept override { guards.release(guard); }
};

}  // namespace

ReplacingFileHost& systemReplacingFileHost()
{
    static PosixHost host;
    return host;
}
