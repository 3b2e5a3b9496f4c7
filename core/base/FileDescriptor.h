#pragma once

#include "core/base/FileAccess.h"

#include <utility>

// Owns an open file descriptor (see FileAccess), so that every path out of its scope
// closes it. A negative descriptor (a failed open) owns nothing.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        reset(std::exchange(other.fd_, -1));
        return *this;
    }
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            FileAccess::close(fd_);
    }

    int get() const noexcept { return fd_; }

    // Closes what it owned, then owns fd.
    void reset(int fd) noexcept
    {
        if (fd_ >= 0)
            FileAccess::close(fd_);
        fd_ = fd;
    }

    // Closes now, for a caller that must know whether the data reached the
    // file; false (errno set) when the system reports a failure.
    bool close() noexcept
    {
        const int fd = fd_;
        fd_ = -1;
        return FileAccess::close(fd);
    }

private:
    int fd_;
};
