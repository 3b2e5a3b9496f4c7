#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#if defined(_WIN32)
#include <process.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes: files a test made immutable and folders it
// made read-only are given back first. Each object has a folder of its own,
// so tests running side by side never share one. Throws when no folder can
// be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix = "kestrane-test")
    {
#if defined(_WIN32)
        // Windows has no mkdtemp: a name of the process and a count, made
        // only when it does not exist yet.
        static int count = 0;
        const std::string stem = std::string(prefix) + "-" + std::to_string(::_getpid()) + "-";
        do {
            path_ = std::filesystem::temp_directory_path() / (stem + std::to_string(++count));
        } while (!std::filesystem::create_directory(path_));
#else
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path_ = pattern;
#endif
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder()
    {
        clearImmutableFlags();
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const
    {
        return path_;
    }
    operator const std::filesystem::path&() const
    {
        return path_;
    }
    std::filesystem::path operator/(const std::filesystem::path& name) const
    {
        return path_ / name;
    }
    std::string string() const
    {
        return path_.string();
    }

private:
    // Windows has no immutable files that a test could make.
    void clearImmutableFlags() const
    {
#if !defined(_WIN32)
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(path_, error), end; !error && it != end;
             it.increment(error)) {
            if (!it->is_regular_file(error))
                continue;
            const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            int flags = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            ::close(fd);
        }
#endif
    }

    std::filesystem::path path_;
};

}  // namespace testing_support
